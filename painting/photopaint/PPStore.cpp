/*
 * Holds the state of a photo-painting session and turns dispatched actions into state changes and
 * events. Initialize reads the host's context, the coroutine begun in Start reopens a drawing
 * named by the payload, and the end of the intro leads either to that drawing or to the live
 * camera. A photo gives the drawing its name and recording, and painted steps then go into the
 * history. CurrentUIState decides which actions are heeded, so handlers set it before they emit.
 * Close asks for a save, then hands the list of drawings back to the host.
 */
#include "painting/photopaint/PPStore.h"

#include "engine/core/Log.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "painting/engine/DrawingSave.h"
#include "painting/engine/PaintHost.h"

namespace VTPhotographyPaint {

using Flux::As;
using Flux::Is;

void PPStore::Initialize() {
  AppContextData = VTPaintEngine::ReadHostContext(StandAloneSaveFolder);
  ChildID = std::to_string(AppContextData.ChildID);
  // Kept for the store's whole life because it is read twice: StartTask looks in it for the
  // recording, ReopenTask for the photo.
  m_Payload = AppContextData.Payload;
  m_SavedData = DrawingPathList::FromGameData(AppContextData.GameData);
}

void PPStore::Start() { StartCoroutine(StartTask()); }

std::string PPStore::NewDrawingName() { return VTPaintEngine::NewDrawingName("PP_"); }

bool PPStore::CanShowSwap() { return engine::DeviceCamera::Devices().size() > 1; }
bool PPStore::HasCamera() { return !engine::DeviceCamera::Devices().empty(); }

engine::Routine PPStore::StartTask() {
  co_yield nullptr;
  // The pointer form of any_cast yields null instead of throwing when the payload holds something
  // other than a string.
  if (auto reopened = VTPaintEngine::ReopenRecording(
      std::any_cast<std::string>(&m_Payload), VTPaintEngine::ChildFolder(AppContextData.ContentSavePath, ChildID), "PPStore")) {
    CurrentDrawingName = reopened->DrawingName();
    SetRecording(std::move(reopened));
    // The mirroring travels in the name: "PP_1700000000_HFLIP" sets CameraHFlip and clears
    // CameraVFlip.
    CameraHFlip = CurrentDrawingName.find(HFLIP) != std::string::npos;
    CameraVFlip = CurrentDrawingName.find(VFLIP) != std::string::npos;
    // Makes the end of the intro run ReopenTask instead of opening the camera.
    m_OpenedByPayload = true;
  }
  SetState(PPUIState::Main);
  // The colour is in place before PPStoreReady goes out, so listeners can read it at once.
  CurrentColor = Settings ? Settings->StartColor : engine::Color(0, 0, 1, 1);
  EmitChanges(std::make_shared<PPStoreReady>());
}

// Loads the photo belonging to the payload's path and shows the recorded drawing over it. A
// missing or damaged photo leads to the live camera instead.
engine::Routine PPStore::ReopenTask() {
  co_yield nullptr;
  m_History.ShowAll();
  if (const auto* path = std::any_cast<std::string>(&m_Payload)) {
    const std::string photo = VTPaintEngine::ReplaceJpg(*path, "data");
    if (auto bytes = engine::Files::ReadBytes(photo)) {
      auto texture = std::make_shared<engine::Texture2D>(1, 1);
      if (texture->LoadImage(*bytes)) {
        PayloadTexture = texture;
      } else {
        engine::Log::Warning("[PPStore] The photo " + photo + " is damaged; the live camera is shown");
      }
    } else {
      engine::Log::Warning("[PPStore] The photo " + photo + " is missing; the live camera is shown");
    }
  }
  // Set only after a successful decode, so this one test covers an unreadable file, a damaged one
  // and a payload without a path.
  if (PayloadTexture) {
    SetState(PPUIState::Main);
    EmitChanges(std::make_shared<PPCameraAnimFinished>());
    EmitChanges(std::make_shared<PPUIStateChanged>());
    EmitChanges(std::make_shared<PPReplayDrawing>(true, false));
  } else {
    // Without its photo the drawing cannot be shown: the child takes a new photo.
    SetState(PPUIState::CameraFeed);
    EmitChanges(std::make_shared<PPCameraAnimFinished>());
    EmitChanges(std::make_shared<PPUIStateChanged>());
  }
  m_Initialized = true;
}

engine::Routine PPStore::CaptureTask() {
  co_yield engine::WaitForSeconds{SnapshotDelay};
  // Checked again because the state may change during the 1.25 seconds of waiting. A second tap
  // within the wait starts a second coroutine, which normally finds Main here and takes no second
  // photo.
  if (CurrentUIState == PPUIState::CameraFeed) {
    SetState(PPUIState::Main);
    CurrentDrawingName = NewDrawingName();
    // With only CameraHFlip set the name becomes "PP_<seconds>_HFLIP", which StartTask reads back
    // when the drawing is reopened. The markers must be added before the recording is created
    // under this name.
    if (CameraHFlip) CurrentDrawingName += std::string("_") + HFLIP;
    if (CameraVFlip) CurrentDrawingName += std::string("_") + VFLIP;
    SetRecording(PPRecordingData::Create(ChildID, AppContextData.ContentSavePath, CurrentDrawingName));
    m_History.CurrentStartingStepIdx = -1;
    EmitChanges(std::make_shared<PPPhotographyTaken>());
  }
  EmitChanges(std::make_shared<PPUIStateChanged>());
}

void PPStore::OnDispatch(Flux::ActionPtr action) {
  if (auto picked = As<PPColorPicked>(action)) {
    // Picking a colour also puts the rubber away and, through the state, closes the pencil box.
    IsRubberSelected = false;
    SetState(PPUIState::Main);
    CurrentColor = picked->Color;
    EmitChanges(picked);
  } else if (Is<PPShowPencilSet>(action)) {
    if (CurrentUIState == PPUIState::ColorPencilSet) return;
    SetState(PPUIState::ColorPencilSet);
    EmitChanges(std::make_shared<PPUIStateChanged>());
  } else if (Is<PPClosePencilSet>(action)) {
    if (CurrentUIState != PPUIState::ColorPencilSet) return;
    SetState(PPUIState::Main);
    EmitChanges(std::make_shared<PPUIStateChanged>());
  } else if (Is<PPCameraIconClicked>(action)) {
    // Without a camera there is no photo to take, and no sheet to paint on.
    if (HasCamera()) StartCoroutine(CaptureTask());
  } else if (auto reset = As<PPResetDrawing>(action)) {
    // The old name and recording stay in place until the next photo replaces them; Close skips the
    // save while the camera is live.
    if (CurrentUIState == PPUIState::CameraFeed) return;
    SetState(PPUIState::CameraFeed);
    EmitChanges(reset);
  } else if (auto swap = As<PPSwapCamera>(action)) {
    if (CurrentUIState == PPUIState::CameraFeed) EmitChanges(swap);
  } else if (auto finished = As<PPCameraAnimFinished>(action)) {
    if (m_OpenedByPayload) {
      // ReopenTask emits the finished event itself once it has tried to load the photo, and sets
      // m_Initialized at its end, hence the early return.
      StartCoroutine(ReopenTask());
      return;
    }
    SetState(PPUIState::CameraFeed);
    EmitChanges(finished);
    EmitChanges(std::make_shared<PPUIStateChanged>());
    m_Initialized = true;
  } else if (Is<PPRuberSelected>(action)) {
    IsRubberSelected = true;
  } else if (Is<PPPencilSelected>(action)) {
    IsRubberSelected = false;
  } else if (auto paint = As<PPTexturePaint>(action)) {
    m_History.Record(paint->RecordedStep);
    // The condition does the work: the call handles the three history actions and emits through
    // the lambda, so the branch body stays empty.
    EmitChanges();
  } else if (MoveInHistory<PPReplayDrawing, PPNextReplayStep, PPPreviousReplayStep>(
                 action, [this](auto e) { EmitChanges(e); })) {
    // Shown whole, or a step forward or back.
  } else if (auto started = As<PPStartedReplay>(action)) {
    IsReplaying = true;
    EmitChanges(started);
  } else if (auto ended = As<PPEndedReplay>(action)) {
    IsReplaying = false;
    EmitChanges(ended);
  } else if (auto settings = As<PPSaveCameraSettings>(action)) {
    // CaptureTask puts these flags into the next drawing's name, so they must be up to date when
    // its wait ends.
    CameraVFlip = settings->VerticalFlip;
    CameraHFlip = settings->HorizontalFlip;
  } else if (Is<PPCloseContent>(action)) {
    Close();
  }
}

bool PPStore::SaveDrawing(const std::vector<uint8_t>& finalData, const std::vector<uint8_t>& backData) {
  const std::string folder = VTPaintEngine::ChildFolder(AppContextData.ContentSavePath, ChildID);
  if (!VTPaintEngine::SaveDrawingFiles(folder, CurrentDrawingName, finalData, &backData, PaintRecorder(), m_SavedData))
    return false;
  // Counted after the files are written; a failed save returns earlier and is not tracked.
  VTPaintEngine::TrackAnalyticsEvent(AnalyticsCategory, "Saved Drawing", "", std::nullopt);
  return true;
}

void PPStore::Close() {
  if (m_Closing) return;
  // A repeated close request stops at this flag, so the host is told once.
  m_Closing = true;
  // The state is already Main before the intro ends, so it cannot show by itself that there is
  // something to save; m_Initialized and an existing recording are needed too.
  if (m_Initialized && CurrentUIState != PPUIState::CameraFeed && m_PaintRecorder)
    EmitChanges(std::make_shared<PPSavePaint>());
  // Read after the save event, so that a drawing stored by a listener during that call is in the
  // list, and before Dispose, as a local copy.
  const std::string gameData = m_SavedData ? m_SavedData->ToJson() : std::string();
  Dispose();
  VTPaintEngine::CloseExternalApp(gameData);
}

}  // namespace VTPhotographyPaint
