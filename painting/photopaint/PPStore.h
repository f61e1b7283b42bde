#pragma once
// The one store of Photography paint: Free paint's store with the camera added. The drawing (its name and
// recording) comes with the first photo, its name carries how the photo is to be mirrored, each drawing has
// a bare photo file beside its picture, and a close saves only while a photo is shown.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "painting/engine/DrawingHistory.h"
#include "painting/engine/DrawingPathList.h"
#include "painting/engine/PaintRecording.h"
#include "painting/photopaint/PPActions.h"
#include "painting/photopaint/PPSettings.h"

namespace engine {
class Texture2D;
}

namespace VTPhotographyPaint {

enum class PPUIState { Main = 0, ColorPencilSet = 1, CameraFeed = 2 };

class PPStore : public Flux::FluxBaseComponentStore<PPStore>, public VTPaintEngine::DrawingHistory {
 public:
  using DrawingPathList = VTPaintEngine::DrawingPathList;
  static constexpr const char* HFLIP = "HFLIP";
  static constexpr const char* VFLIP = "VFLIP";
  static constexpr int MAX_DRAWINGS = 3;
  static constexpr const char* AnalyticsCategory = "Photography Paint";
  static constexpr const char* StandAloneSaveFolder = "PhotographyPaint";
  // The wait between the snapshot button and the photo.
  static constexpr float SnapshotDelay = 1.25f;

  int FluxStoreID() const override { return static_cast<int>(StoreType::PPStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return PPDispatcher::Instance(); }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void Start() override;

  VTExternal::VTAppContextData AppContextData;
  std::string ChildID;
  engine::Color CurrentColor{0, 0, 1, 1};
  bool IsRubberSelected = false;
  PPUIState CurrentUIState = PPUIState::Main;
  std::string CurrentDrawingName;
  std::shared_ptr<PPSettings> Settings = std::make_shared<PPSettings>();
  std::shared_ptr<engine::Texture2D> PayloadTexture;
  bool CameraVFlip = false;
  bool CameraHFlip = false;
  bool IsReplaying = false;

  const std::optional<DrawingPathList>& SavedData() const { return m_SavedData; }
  bool OpenedByPayload() const { return m_OpenedByPayload; }
  bool Initialized() const { return m_Initialized; }

  // More than one camera device.
  static bool CanShowSwap();
  // Whether the device has a camera at all: without one no photo can be taken.
  static bool HasCamera();

  // Stores the picture (quality 90) and the bare photo (quality 75), the recording and the list.
  // False (logged) when a file could not be written.
  bool SaveDrawing(const std::vector<uint8_t>& finalData, const std::vector<uint8_t>& backData);
  // A fresh drawing name without the mirror markers: "PP_" and the seconds since 1970.
  static std::string NewDrawingName();
  static double ToUnixTime(engine::DateTime time) { return VTPaintEngine::ToUnixTime(time); }

 private:
  engine::Routine StartTask();
  engine::Routine ReopenTask();
  engine::Routine CaptureTask();
  void SetState(PPUIState state) { CurrentUIState = state; }
  void Close();

  std::optional<DrawingPathList> m_SavedData;
  std::any m_Payload;
  bool m_OpenedByPayload = false;
  bool m_Initialized = false;
  bool m_Closing = false;
};

}  // namespace VTPhotographyPaint
