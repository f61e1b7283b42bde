/*
 * Turns dispatched actions into changes of the session's state and tells the observers through
 * EmitChanges. A page, from the gallery or the free one, opens through StartRecording, which swaps
 * the loaded page and begins a new recording; painted steps then reach the stroke history by way
 * of OnDispatch. Painted canvases wait in a cache keyed by page index, which returns them to the
 * texture pool. Closing runs in a fixed order: save request, close event, cache release, then the
 * game data goes to the host.
 */
#include "painting/magicpaintings/MPStore.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/media/images/RenderTexture.h"
#include "painting/engine/DrawingSave.h"
#include "painting/engine/PaintHost.h"

namespace VTMagicPaintings {

using Flux::As;
using Flux::Is;

namespace {

// Distance over all four channels, so a change of alpha alone counts. One step of an 8-bit channel
// is about 0.0039, far above the tolerance, so neighbouring shades stay different colours.
bool SameColor(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return std::sqrt(dr * dr + dg * dg + db * db + da * da) < 0.00001f;
}

// The tolerance is a fiftieth of the painter's MaxDistBetweenPoints (0.005), so only taps on
// practically the same point match.
bool SameSpot(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= 0.0001f;
}

}  // namespace

void MPStore::Initialize() {
  // Must come first: the child's id, the save path and the game data used below are all read from
  // this context.
  AppContextData = VTPaintEngine::ReadHostContext(StandAloneSaveFolder);
  ChildID = std::to_string(AppContextData.ChildID);
  PersistentData = MPPersistentData::Create(ChildID, AppContextData.ContentSavePath);
  m_SavedData = DrawingPathList::FromGameData(AppContextData.GameData);
  CanExecuteActions = true;
  SetRecording(MPRecordingData{});
}

void MPStore::Start() { StartCoroutine(StartTask()); }

engine::Routine MPStore::StartTask() {
  // Puts off the rest until the coroutine is resumed, so MPStoreReady is not sent from within
  // Start itself.
  co_yield nullptr;
  if (Settings && Settings->Gallery) {
    Settings->Gallery->NumberPages();
    PersistentData.KeepSalvagedNamesOf(*Settings->Gallery);
  }
  SelectedPaintTool = Settings ? Settings->DefaultPaintTool : MPTool::Brush;
  CurrentUIState = MPUIState::Main;
  CurrentColor = Settings ? Settings->StartColor : engine::Color(0, 0, 1, 1);
  EmitChanges(std::make_shared<MPStoreReady>());
}

std::string MPStore::NewDrawingName() { return VTPaintEngine::NewDrawingName("FP_"); }

// Zero also stands for missing settings or a missing gallery, so a range check against it guards
// the pointers LoadDrawing follows.
int MPStore::PageCount() const {
  return Settings && Settings->Gallery ? static_cast<int>(Settings->Gallery->Drawings.size()) : 0;
}

void MPStore::StartRecording(const std::shared_ptr<MPDrawing>& drawing) {
  CurrentDrawingName = NewDrawingName();
  // The old page is cleared before the new one is loaded. When both are the same object, the
  // reverse order would clear Template and Loaded again after Load.
  if (CurrentDrawing) {
    CurrentDrawing->Template = nullptr;
    CurrentDrawing->Loaded = false;
  }
  CurrentDrawing = drawing;
  if (CurrentDrawing) CurrentDrawing->Load();
  SetRecording(MPRecordingData::Create(ChildID, AppContextData.ContentSavePath, CurrentDrawingName));
  // The old position belongs to the recording just replaced; kept, it would point into steps that
  // are gone.
  m_History.CurrentStartingStepIdx = -1;
}

// Does not check `index`: callers keep it within 0 to PageCount() - 1.
void MPStore::LoadDrawing(int index, MPSheetNavigation navigation) {
  StartRecording(Settings->Gallery->Drawings[static_cast<size_t>(index)]);
  EmitChanges(std::make_shared<MPDrawingLoaded>(navigation));
}

void MPStore::LoadNewSheet(const std::shared_ptr<MPDrawing>& drawing) {
  if (!drawing) {
    engine::Log::Warning("[MPStore] There is no free page to open");
    return;
  }
  StartRecording(drawing);
  EmitChanges(std::make_shared<MPLoadedEmptySheet>());
}

void MPStore::SaveDrawingCache(std::shared_ptr<engine::RenderTexture> tex, int drawingIndex) {
  const int n = PageCount();
  // The neighbours wrap around. With 4 pages and page 0 shown, (0 + 4 - 1) % 4 = 3 and (0 + 1) % 4
  // = 1, so 3, 0 and 1 stay and 2 is released.
  const int keep[3] = {n > 0 ? (drawingIndex + n - 1) % n : drawingIndex - 1, drawingIndex,
                       n > 0 ? (drawingIndex + 1) % n : drawingIndex + 1};
  auto old = m_CachedTextures.find(drawingIndex);
  // The painter may hand in the canvas that is already cached; releasing it then would pool a
  // texture still in use.
  if (old != m_CachedTextures.end() && old->second && old->second != tex)
    engine::RenderTexture::ReleaseTemporary(old->second);
  m_CachedTextures[drawingIndex] = std::move(tex);
  // Walks page numbers, not the map, because ReleaseRenderTexture erases entries and would break
  // an iteration over it.
  for (int index = 0; index < n; ++index) {
    if (!m_CachedTextures.count(index)) continue;
    if (index == keep[0] || index == keep[1] || index == keep[2]) continue;
    ReleaseRenderTexture(index);
  }
}

void MPStore::ReleaseRenderTexture(int drawingIndex) {
  auto it = m_CachedTextures.find(drawingIndex);
  if (it == m_CachedTextures.end()) return;
  if (it->second) engine::RenderTexture::ReleaseTemporary(it->second);
  m_CachedTextures.erase(it);
}

std::shared_ptr<engine::RenderTexture> MPStore::CurrentCachedTexture() const {
  if (!CurrentDrawing) return nullptr;
  auto it = m_CachedTextures.find(CurrentDrawing->Index);
  return it == m_CachedTextures.end() ? nullptr : it->second;
}

void MPStore::AddRecordedStepLine(const MPRecordedStep& step) { m_History.Record(step); }

void MPStore::AddRecordedStepFill(const MPRecordedStep& step) {
  const VTPaintEngine::RecordingData* recording = PaintRecorder();
  if (!recording) return;
  // Compares with the step the history stands at, not the end of the list. After fills A and B and
  // an undo, A is the one shown, so filling B again is recorded.
  const int last = CurrentStepLastIdx();
  if (last >= 0 && last < static_cast<int>(recording->Steps().size())) {
    const MPRecordedStep& shown = recording->Steps()[static_cast<size_t>(last)];
    if (shown.Event == PaintEvent::PointerClick && SameColor(shown.Color, step.Color) &&
        SameSpot(shown.StartPoint, step.StartPoint))
      return;
  }
  m_History.Record(step);
}

void MPStore::OnDispatch(Flux::ActionPtr action) {
  if (auto load = As<MPLoadDrawing>(action)) {
    if (load->DrawingIndex >= 0 && load->DrawingIndex < PageCount()) LoadDrawing(load->DrawingIndex, MPSheetNavigation::None);
  } else if (Is<MPLoadNewSheet>(action)) {
    LoadNewSheet(Settings->EmptyDrawing);
  } else if (auto picked = As<MPColorPicked>(action)) {
    // Set directly, not through SetUIState: observers get the picked colour but no
    // MPUIStateChanged.
    CurrentUIState = MPUIState::Main;
    IsRubberSelected = false;
    CurrentColor = picked->Color;
    EmitChanges(picked);
  } else if (Is<MPGallerySelectPrevDrawing>(action) || Is<MPGallerySelectNextDrawing>(action)) {
    const int n = PageCount();
    // The n == 0 test also keeps the % below from dividing by zero.
    if (!CanExecuteActions || n == 0) return;
    const int index = CurrentDrawing ? CurrentDrawing->Index : 0;
    if (Is<MPGallerySelectPrevDrawing>(action)) {
      // Adding n and taking % again brings a negative index into range: with n = 4 and index -5,
      // (-5 + 3) % 4 is -2, which becomes 2.
      LoadDrawing(((index + n - 1) % n + n) % n, MPSheetNavigation::Backward);
    } else {
      LoadDrawing(((index + 1) % n + n) % n, MPSheetNavigation::Forward);
    }
  } else if (auto cache = As<MPSaveDrawingCacheTexture>(action)) {
    SaveDrawingCache(cache->Tex, cache->DrawingIndex);
  } else if (auto tool = As<MPSelectTool>(action)) {
    // Picking a tool puts the rubber down even when that tool is already selected and nothing is
    // emitted.
    IsRubberSelected = false;
    if (tool->Tool == SelectedPaintTool) return;
    SelectedPaintTool = tool->Tool;
    // The drawing keeps its name but its steps start over, so undo does not reach back past a
    // change of tool.
    SetRecording(MPRecordingData::Create(ChildID, AppContextData.ContentSavePath, CurrentDrawingName));
    m_History.CurrentStartingStepIdx = -1;
    EmitChanges(std::make_shared<MPToolChanged>());
  } else if (Is<MPSelectRubber>(action)) {
    IsRubberSelected = true;
  } else if (Is<MPShowPencilSet>(action)) {
    if (CurrentUIState == MPUIState::ColorPencilSet) return;
    SetUIState(MPUIState::ColorPencilSet);
  } else if (Is<MPClosePencilSet>(action)) {
    if (CurrentUIState != MPUIState::ColorPencilSet) return;
    SetUIState(MPUIState::Main);
  } else if (Is<MPPreventChangeDrawing>(action)) {
    CanExecuteActions = false;
  } else if (Is<MPAllowChangeDrawing>(action)) {
    CanExecuteActions = true;
  } else if (auto unlock = As<MPUnlockDrawing>(action)) {
    if (!unlock->Drawing || PersistentData.IsDrawingUnlocked(unlock->Drawing->Name)) return;
    // An unlock that could not be saved is not made (and so not paid for).
    if (PersistentData.UnlockDrawing(unlock->Drawing->Name)) EmitChanges(unlock);
  } else if (Is<MPLoad3DModel>(action)) {
    if (CurrentUIState != MPUIState::Main) return;
    SetUIState(MPUIState::Model3D);
  } else if (Is<MPClose3DModel>(action)) {
    if (CurrentUIState != MPUIState::Model3D) return;
    SetUIState(MPUIState::Main);
  } else if (auto model = As<MPSaveModel3DTexture>(action)) {
    CurrentModel3DTexture = model->Texture;
  } else if (auto paint = As<MPTexturePaint>(action)) {
    switch (paint->RecordedStep.Event) {
      case PaintEvent::PointerDown:
      case PaintEvent::Drag:
      case PaintEvent::PointerUp: AddRecordedStepLine(paint->RecordedStep); break;
      case PaintEvent::PointerClick: AddRecordedStepFill(paint->RecordedStep); break;
    }
    EmitChanges();
  } else if (MoveInHistory<MPReplayDrawing, MPNextReplayStep, MPPreviousReplayStep>(
                 action, [this](auto e) { EmitChanges(e); })) {
    // Shown whole, or a step forward or back.
  } else if (Is<MPStartedReplay>(action)) {
    IsReplaying = true;
    EmitChanges();
  } else if (Is<MPEndedReplay>(action)) {
    IsReplaying = false;
    EmitChanges();
  } else if (auto close = As<MPCloseContent>(action)) {
    // A second close would save and hand the game data back twice.
    if (m_Closing) return;
    m_Closing = true;
    // The coloured page is saved as free paint saves its sheet: the page view has the painter save it
    // (nothing when the page was never painted) before the painter is hidden.
    if (CurrentDrawing) EmitChanges(std::make_shared<MPSavePaint>());
    // Observers hear of the close while the store and its cached canvases still exist; Close()
    // then ends both.
    EmitChanges(close);
    Close();
  }
}

void MPStore::SetUIState(MPUIState state) {
  // The state changes before the event goes out: observers read the new one from the store and the
  // former one from the event.
  const MPUIState previous = CurrentUIState;
  CurrentUIState = state;
  EmitChanges(std::make_shared<MPUIStateChanged>(previous));
}

bool MPStore::SaveDrawing(const std::vector<uint8_t>& data) {
  const std::string folder = VTPaintEngine::ChildFolder(AppContextData.ContentSavePath, ChildID);
  if (!VTPaintEngine::SaveDrawingFiles(folder, CurrentDrawingName, data, nullptr, PaintRecorder(), m_SavedData))
    return false;
  VTPaintEngine::TrackAnalyticsEvent(AnalyticsCategory, "Saved Drawing", CurrentDrawing ? CurrentDrawing->Name : "",
                                     std::nullopt);
  return true;
}

void MPStore::Close() {
  for (auto& [index, texture] : m_CachedTextures)
    if (texture) engine::RenderTexture::ReleaseTemporary(texture);
  m_CachedTextures.clear();
  // Turned into text before Dispose, so that the host call after it needs nothing from the store.
  const std::string gameData = m_SavedData ? m_SavedData->ToJson() : std::string();
  Dispose();
  VTPaintEngine::CloseExternalApp(gameData);
}

}  // namespace VTMagicPaintings
