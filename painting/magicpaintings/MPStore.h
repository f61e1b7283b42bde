#pragma once
// The one store of Magic paintings: the host context, the child's unlock file, the page shown with its
// recording and stroke history (strokes and fills), tool, colour, rubber, UI state, the cache of painted
// pages and the game data handed back on close.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "painting/engine/DrawingHistory.h"
#include "painting/engine/DrawingPathList.h"
#include "painting/magicpaintings/MPActions.h"
#include "painting/magicpaintings/MPData.h"

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

namespace VTMagicPaintings {

// Page index -> painted canvas.
using MPCachedTexturesDict = std::map<int, std::shared_ptr<engine::RenderTexture>>;

class MPStore : public Flux::FluxBaseComponentStore<MPStore>, public VTPaintEngine::DrawingHistory {
 public:
  using DrawingPathList = VTPaintEngine::DrawingPathList;
  static constexpr int MAX_DRAWINGS = 3;
  static constexpr const char* AnalyticsCategory = "MagicPaintings";
  static constexpr const char* StandAloneSaveFolder = "MagicPaintings";

  int FluxStoreID() const override { return static_cast<int>(StoreType::MPStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return MPDispatcher::Instance(); }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void Start() override;

  VTExternal::VTAppContextData AppContextData;
  std::string ChildID;
  MPPersistentData PersistentData;
  std::shared_ptr<MPDrawing> CurrentDrawing;
  engine::Color CurrentColor{0, 0, 1, 1};
  MPTool SelectedPaintTool = MPTool::Brush;
  MPUIState CurrentUIState = MPUIState::Main;
  bool IsRubberSelected = false;
  bool CanExecuteActions = true;
  std::shared_ptr<engine::Texture> CurrentModel3DTexture;
  bool IsReplaying = false;
  std::string CurrentDrawingName;
  std::shared_ptr<MPSettings> Settings = std::make_shared<MPSettings>();

  int PageCount() const;
  void LoadDrawing(int index, MPSheetNavigation navigation);
  void LoadNewSheet(const std::shared_ptr<MPDrawing>& drawing);

  // Keeps `tex` as page `drawingIndex`'s canvas and returns to the pool every cached canvas but those of
  // that page and its two neighbours.
  void SaveDrawingCache(std::shared_ptr<engine::RenderTexture> tex, int drawingIndex);
  void ReleaseRenderTexture(int drawingIndex);
  // The cached canvas of the page shown, or none.
  std::shared_ptr<engine::RenderTexture> CurrentCachedTexture() const;
  const MPCachedTexturesDict& CachedTextures() const { return m_CachedTextures; }

  void AddRecordedStepLine(const MPRecordedStep& step);
  // Records a fill as a stroke of one step, unless it repeats the fill shown last (same colour, same spot):
  // that one would change nothing.
  void AddRecordedStepFill(const MPRecordedStep& step);
  int CurrentStepLastIdxLine() const { return CurrentStepLastIdx(); }

  // Writes the page's picture and recording into the child's folder and puts the picture at the front of
  // the drawing list, which then goes back to the host on close.
  // False (logged) when a file could not be written.
  bool SaveDrawing(const std::vector<uint8_t>& data);

  const std::optional<DrawingPathList>& SavedData() const { return m_SavedData; }
  bool Closing() const { return m_Closing; }

  static std::string NewDrawingName();
  static double ToUnixTime(engine::DateTime time) { return VTPaintEngine::ToUnixTime(time); }

 private:
  engine::Routine StartTask();
  void StartRecording(const std::shared_ptr<MPDrawing>& drawing);
  void SetUIState(MPUIState state);
  void Close();

  MPCachedTexturesDict m_CachedTextures;
  std::optional<DrawingPathList> m_SavedData;
  bool m_Closing = false;
};

}  // namespace VTMagicPaintings
