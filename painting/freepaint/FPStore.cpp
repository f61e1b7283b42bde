/*
 * Holds the state of the Free paint activity and is where its actions take effect. Initialize
 * reads the host's context, StartTask reopens a recording or begins a new one and emits
 * FPStoreReady, and from then on OnDispatch changes state first and emits afterwards, so observers
 * read current values. Closing asks for a save, disposes the store and hands the drawing list back
 * to the host.
 */
#include "painting/freepaint/FPStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "painting/engine/DrawingSave.h"
#include "painting/engine/PaintHost.h"

namespace VTFreePaint {

using Flux::As;
using Flux::Is;

void FPStore::Initialize() {
  AppContextData = VTPaintEngine::ReadHostContext(StandAloneSaveFolder);
  ChildID = std::to_string(AppContextData.ChildID);
  m_Payload = AppContextData.Payload;
  m_DrawingsData = DrawingPathList::FromGameData(AppContextData.GameData);
}

void FPStore::Start() { StartCoroutine(StartTask()); }

std::string FPStore::NewDrawingName() { return VTPaintEngine::NewDrawingName("FP_"); }

void FPStore::NewDrawing() {
  CurrentDrawingName = NewDrawingName();
  SetRecording(FPRecordingData::Create(ChildID, AppContextData.ContentSavePath, CurrentDrawingName));
}

engine::Routine FPStore::StartTask() {
  // Yields once, so FPStoreReady goes out after Start has returned.
  co_yield nullptr;
  std::optional<FPRecordingData> reopened = VTPaintEngine::ReopenRecording(
      std::any_cast<std::string>(&m_Payload), VTPaintEngine::ChildFolder(AppContextData.ContentSavePath, ChildID), "FPStore");
  if (reopened) {
    CurrentDrawingName = reopened->DrawingName();
    SetRecording(std::move(reopened));
  } else {
    NewDrawing();
  }
  CurrentUIState = FPUIState::Main;
  // Without settings the colour is opaque blue, the same as the default StartColor.
  CurrentColor = Settings ? Settings->StartColor : engine::Color(0, 0, 1, 1);
  EmitChanges(std::make_shared<FPStoreReady>());
}

engine::Routine FPStore::ReopenTask() {
  co_yield nullptr;
  m_History.ShowAll();
  EmitChanges(std::make_shared<FPReplayDrawing>(true, false));
  // Set only after the replay event, so closing before that point saves nothing.
  m_Initialized = true;
}

void FPStore::OnDispatch(Flux::ActionPtr action) {
  if (auto picked = As<FPColorPicked>(action)) {
    // Picking a colour also puts the rubber away.
    IsRubberSelected = false;
    CurrentUIState = FPUIState::Main;
    CurrentColor = picked->Color;
    EmitChanges(picked);
  } else if (Is<FPShowPencilSet>(action)) {
    // The box is already open, so no event is sent.
    if (CurrentUIState == FPUIState::ColorPencilSet) return;
    CurrentUIState = FPUIState::ColorPencilSet;
    EmitChanges(std::make_shared<FPUIStateChanged>());
  } else if (Is<FPClosePencilSet>(action)) {
    if (CurrentUIState != FPUIState::ColorPencilSet) return;
    CurrentUIState = FPUIState::Main;
    EmitChanges(std::make_shared<FPUIStateChanged>());
  } else if (auto sheet = As<FPNewSheet>(action)) {
    // The new name and recording are in place before observers hear of the sheet.
    NewDrawing();
    IsRubberSelected = false;
    m_History.CurrentStartingStepIdx = -1;
    EmitChanges(sheet);
  } else if (auto finished = As<FPCameraAnimFinished>(action)) {
    CurrentUIState = FPUIState::Main;
    if (m_Payload.has_value()) {
      // ReopenTask yields before it emits its replay, so the finished event below goes out first
      // and the canvas is shown and initialised by then.
      StartCoroutine(ReopenTask());
    } else {
      m_Initialized = true;
    }
    EmitChanges(finished);
  } else if (Is<FPRubberSelected>(action)) {
    // Changes the flag without an event; it takes effect when the store is next read.
    IsRubberSelected = true;
  } else if (Is<FPPencilSelected>(action)) {
    IsRubberSelected = false;
  } else if (auto paint = As<FPTexturePaint>(action)) {
    m_History.Record(paint->RecordedStep);
    EmitChanges();
  } else if (MoveInHistory<FPReplayDrawing, FPNextReplayStep, FPPreviousReplayStep>(
                 action, [this](auto e) { EmitChanges(e); })) {
    // Shown whole, or a step forward or back.
  } else if (Is<FPStartedReplay>(action)) {
    // Emitting here lets the top bar switch its buttons off until FPEndedReplay.
    IsReplaying = true;
    EmitChanges();
  } else if (Is<FPEndedReplay>(action)) {
    IsReplaying = false;
    EmitChanges();
  } else if (Is<FPCloseContent>(action)) {
    Close();
  }
}

bool FPStore::SaveDrawing(const std::vector<uint8_t>& data) {
  const std::string folder = VTPaintEngine::ChildFolder(AppContextData.ContentSavePath, ChildID);
  // A failed write returns before the analytics event, so only stored drawings are counted.
  if (!VTPaintEngine::SaveDrawingFiles(folder, CurrentDrawingName, data, nullptr, PaintRecorder(), m_DrawingsData))
    return false;
  VTPaintEngine::TrackAnalyticsEvent(AnalyticsCategory, "Saved Drawing", "", std::nullopt);
  return true;
}

void FPStore::Close() {
  // A second close request does nothing; the flag is set before any event goes out.
  if (m_Closing) return;
  m_Closing = true;
  // Skipped until the intro has ended and a reopened drawing has been replayed, so an unfinished
  // canvas is not saved.
  if (m_Initialized) EmitChanges(std::make_shared<FPSavePaint>());
  // Read after the save event, since SaveDrawing works with this list, and copied to a string
  // before Dispose.
  const std::string gameData = m_DrawingsData ? m_DrawingsData->ToJson() : std::string();
  Dispose();
  VTPaintEngine::CloseExternalApp(gameData);
}

}  // namespace VTFreePaint
