#pragma once
// The one store of Free paint: the host context, the drawing being painted (its name, recording and stroke
// history), colour, rubber, UI state and replay flag; it saves the picture and the recording, keeps the
// list of the child's last drawings and hands it back to the host on close.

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
#include "painting/freepaint/FPActions.h"
#include "painting/freepaint/FPSettings.h"

namespace VTFreePaint {

enum class FPUIState { Main = 0, ColorPencilSet = 1 };

class FPStore : public Flux::FluxBaseComponentStore<FPStore>, public VTPaintEngine::DrawingHistory {
 public:
  using DrawingPathList = VTPaintEngine::DrawingPathList;
  static constexpr int MAX_DRAWINGS = 3;
  static constexpr const char* AnalyticsCategory = "Free Paint";
  static constexpr const char* StandAloneSaveFolder = "FreePaint";

  int FluxStoreID() const override { return static_cast<int>(StoreType::FPStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return FPDispatcher::Instance(); }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void Start() override;

  VTExternal::VTAppContextData AppContextData;
  std::string ChildID;
  engine::Color CurrentColor{0, 0, 1, 1};
  bool IsRubberSelected = false;
  FPUIState CurrentUIState = FPUIState::Main;
  std::string CurrentDrawingName;
  bool IsReplaying = false;
  std::shared_ptr<FPSettings> Settings = std::make_shared<FPSettings>();

  const std::optional<DrawingPathList>& DrawingsData() const { return m_DrawingsData; }
  bool Initialized() const { return m_Initialized; }
  bool Closing() const { return m_Closing; }


  // Stores the picture's JPEG bytes, the recording and the list of drawings.
  // False (logged) when a file could not be written.
  bool SaveDrawing(const std::vector<uint8_t>& data);
  // A fresh drawing name, "FP_" and the seconds since 1970.
  static std::string NewDrawingName();
  static double ToUnixTime(engine::DateTime time) { return VTPaintEngine::ToUnixTime(time); }

 private:
  engine::Routine StartTask();
  engine::Routine ReopenTask();
  void NewDrawing();
  void Close();

  std::optional<DrawingPathList> m_DrawingsData;
  std::any m_Payload;
  bool m_Initialized = false;
  bool m_Closing = false;
};

}  // namespace VTFreePaint
