/*
 * Runs the AR steps as a chain of coroutines that hand over through member state. Initialize
 * starts FloorStage and HintLoop; FloorStage starts SurfaceScan, waits for the
 * AREnvironmentScanned flag that SurfaceScan sets along with AnchorPosition, then starts
 * BoardStage, which gives the environment a callback that starts the game. CurrentStage tells
 * HintLoop when to end. Separately, camera frames reach OnCameraFrame, where ValidationState lets
 * one Validate run at a time; that state is Idle until the game starts and again after close,
 * completion or the switch to the fallback.
 */
#include "camservice/ARModule.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "appbase/localization/VTLanguageManager.h"
#include "camservice/argames/ARConstants.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "content/manager/AppServiceManager.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/core/Time.h"
#include "engine/device/capture/ARSession.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Texture2D.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"

namespace vta {

namespace {

float Now() { return engine::Time::Elapsed(); }

}  // namespace

void ARModule::SetARView(engine::Camera* arCamera) { ARCamera = arCamera; }

void ARModule::Initialize() {
  ScreenCenter = engine::Vector2(static_cast<float>(engine::Screen::Width()) * 0.5f,
                                 static_cast<float>(engine::Screen::Height()) * 0.5f);
  // Picks at random which of the two hints comes first; HintLoop flips the flag each time it gives
  // one.
  SuggestLight = engine::Random::Range(0, 9) <= 4;
  CurrentStage = ARModuleStage::FindFloor;
  StartCoroutine(FloorStage());
  Suggestion = StartCoroutine(HintLoop());
  // The handler captures a raw this, so the connection must be dropped before the module goes
  // away; OnClose, OnGameComplete and OnDestroy each do so through StopListening.
  m_FrameConnection = engine::ARSession::OnFrameReceived().ConnectScoped([this] { OnCameraFrame(); });
  engine::Input::SetGyroEnabled(true);
  AREnvironmentScanned = false;
}

engine::Routine ARModule::FloorStage() {
  // Scanning starts before the prompt, so a surface can be found while the voice still speaks; the
  // wait below lets the prompt finish first.
  StartCoroutine(SurfaceScan());
  ShowMessage(ARConstants::FindSurface);
  float length = PlayVoice(ARConstants::FindSurface, true);
  // The constant is used only when there is no voice length: a 1 s clip waits 1 s, a length of 0
  // waits 3 s.
  co_yield engine::WaitForSeconds{length > 0 ? length : FindSurfaceMinWait};
  while (!AREnvironmentScanned) co_yield nullptr;
  CurrentStage = ARModuleStage::CelebrateSurfaceFound;
  ShowMessage(ARConstants::GreatJob);
  length = PlayVoice(ARConstants::GreatJob, true);
  co_yield engine::WaitForSeconds{length > 0 ? length : GreatJobMinWait};
  StartCoroutine(BoardStage());
  if (Suggestion.IsRunning()) {
    StopCoroutine(Suggestion);
    // A stopped coroutine can't reach its own line that clears the flag, so it is cleared here.
    IsSuggestionActive = false;
    if (VTLanguageManager::HasInstance()) VTLanguageManager::Instance()->StopVoice();
    HideMessageBox();
  }
}

engine::Routine ARModule::SurfaceScan() {
  int samples = 0;
  while (!AREnvironmentScanned) {
    std::vector<engine::ARRaycastHit> hits = engine::ARSession::Raycast(ScreenCenter, engine::TrackableType::All);
    // Counts the scans that hit something; a scan without hits neither counts nor resets. With 0.1
    // s between scans, ten hits take at least about 0.9 s.
    if (!hits.empty() && ++samples >= SurfaceSamples) {
      engine::Vector3 sum;
      for (const auto& hit : hits) sum = sum + hit.position;
      // Averages the hits of the last scan only, not of all ten: hits at z = 1 and z = 3 give an
      // anchor at z = 2. The anchor is written before the flag that FloorStage waits for.
      AnchorPosition = sum * (1.0f / static_cast<float>(hits.size()));
      AREnvironmentScanned = true;
      break;
    }
    co_yield engine::WaitForSeconds{SurfaceScanInterval};
  }
}

engine::Routine ARModule::HintLoop() {
  LastSuggestTime = Now();
  IsSuggestionActive = true;
  while (true) {
    // Relies on the numeric order of ARModuleStage: the stages in which hints may be given must
    // not be above SuggestFlat, or the loop ends itself.
    if (static_cast<int>(CurrentStage) > static_cast<int>(ARModuleStage::SuggestFlat)) {
      IsSuggestionActive = false;
      co_return;
    }
    if (Now() - LastSuggestTime > HintInterval) {
      const char* key = nullptr;
      if (SuggestLight) {
        SuggestLight = false;
        CurrentStage = ARModuleStage::SuggestLight;
        key = ARConstants::SuggestMoreLight;
      } else {
        SuggestLight = true;
        CurrentStage = ARModuleStage::SuggestFlat;
        key = ARConstants::SuggestFlat;
      }
      ShowMessage(key);
      PlayVoice(key, false);
      LastSuggestTime = Now();
    }
    co_yield nullptr;
  }
}

engine::Routine ARModule::BoardStage() {
  ShowMessage(ARConstants::LookAround);
  float length = PlayVoice(ARConstants::LookAround, true);
  if (GamePlaceholder) GamePlaceholder->GetTransform().SetPosition(AnchorPosition);
  CurrentStage = ARModuleStage::SpawnEnvironment;
  // The host asks for the surprise's load just before it makes this module: the board needs it.
  while (!SurpriseData) co_yield nullptr;
  // Without an environment the stage ends here: no surprise is made and no game starts.
  if (!SpawnEnvironment(false)) co_return;
  co_yield engine::WaitForSeconds{std::max(length, BoardMinWait)};

  if (ChildSurpriseData && ChildSurpriseData->UnlockedAnimation) {
    HideMessageBox();
  } else {
    ShowMessage(ARConstants::Congratulation);
    length = PlayVoice(ARConstants::Congratulation, true);
    // The delayed call can come after the module is destroyed, so it holds a Ref and tests it
    // instead of using this.
    engine::Ref<ARModule> self(this);
    Invoke([self] { if (self) self->HideMessageBox(); }, std::max(length, BoardMinWait));
  }

  engine::SceneObject* surprise = MakeSurpriseObject(nullptr);
  SurpriseInstance = surprise;
  // Kept inactive until the environment reveals it.
  if (surprise) surprise->SetActive(false);
  if (!ArGameEnvironment) co_return;
  engine::Ref<ARModule> self(this);
  ArGameEnvironment->ShowSurprise(surprise, [self] {
    if (self) self->StartCoroutine(self->StartGameStage(true, self->SurpriseInstance.Get()));
  }, SurpriseID);
}

void ARModule::OnCameraFrame() {
  // The state is Ready only between checks, so a frame that arrives during a running Validate, or
  // before the game starts, is dropped.
  if (ValidationState != ARValidationType::Ready || Now() - LastCheck < ARValidationInterval) return;
  if (!IsActiveAndEnabled()) return;
  LastCheck = Now();
  ValidationState = ARValidationType::Processing;
  StartCoroutine(Validate());
}

bool ARModule::IsDark(const engine::Color32& p) const {
  return p.r <= DarkPixelsThreshold && p.g <= DarkPixelsThreshold && p.b <= DarkPixelsThreshold;
}

// Converts a reduced camera image, waiting over several frames, then tests darkness, tilt and
// distance in turn. The module may be closed during the wait; the state is then Idle, and
// OnARInvalidated ignores what the tests find.
engine::Routine ARModule::Validate() {
  int width = 0;
  int height = 0;
  if (!engine::ARSession::TryGetLatestImageSize(width, height)) {
    // No picture yet: the next frame's check tries again.
    ValidationState = ARValidationType::Ready;
    co_return;
  }
  std::shared_ptr<engine::ARImageConversion> conversion =
      engine::ARSession::ConvertLatestImage(width / 3, height / 3, true);
  while (!conversion->IsDone()) co_yield nullptr;
  if (conversion->Succeeded()) {
    const engine::ARCameraImage& image = conversion->Image();
    if (!Texture) Texture = std::make_shared<engine::Texture2D>(image.width, image.height, engine::TextureFormat::RGB24);
    if (Texture->Width() == image.width && Texture->Height() == image.height) {
      Texture->LoadRawTextureData(image.ToRGBA32());
      auto pixels = std::as_const(*Texture).Pixels();
      CamPixels.assign(pixels.begin(), pixels.end());
    }
    conversion.reset();

    if (!CamPixels.empty()) {
      const size_t w = static_cast<size_t>(Texture->Width());
      const size_t count = CamPixels.size();
      // The four corners and a pixel near the middle stand for the whole picture. In a 4 x 3
      // image, w is 4 and count is 12, so the indices are 0, 3, 8, 11 and 6. One bright sample is
      // enough to restart the dark period.
      const size_t samples[] = {0, w - 1, count - w, count - 1, count / 2};
      const bool dark = std::all_of(std::begin(samples), std::end(samples),
                                    [&](size_t i) { return i < count && IsDark(CamPixels[i]); });
      if (dark) {
        if (Now() - DarkPixelsTimeStart >= DarkPixelsMaxTime) {
          OnARInvalidated("DarkCamera");
          co_return;
        }
      } else {
        DarkPixelsTimeStart = Now();
      }
    }
    if (engine::Input::GyroEnabled()) {
      const float y = engine::Input::Gyro().attitude.y;
      // A small attitude y, within 0.05 of zero either way, counts as lying flat; any larger tilt
      // restarts the period.
      if (std::fabs(y) <= FlatAttitudeY) {
        if (Now() - DeviceHorizontalStart >= DeviceHorizontalMaxTime) OnARInvalidated("Horizontal");
      } else {
        DeviceHorizontalStart = Now();
      }
    }
    if (CurrentStage == ARModuleStage::StartGame &&
        engine::Vector3::Distance(AnchorPosition, engine::ARSession::CameraPose().position) <= TooCloseDistance)
      OnARInvalidated("TooClose");
  }
  // Goes back to Ready only from Processing, so an Idle set meanwhile by OnClose, OnGameComplete
  // or OnARInvalidated is not undone.
  if (ValidationState == ARValidationType::Processing) ValidationState = ARValidationType::Ready;
}

void ARModule::OnARInvalidated(const std::string& label) {
  if (ValidationState == ARValidationType::Idle) return;
  // Set before the switch, so a second failed test in the same Validate, such as TooClose after
  // Horizontal, returns at the check above.
  ValidationState = ARValidationType::Idle;
  AppServiceManager::SwitchARtoFallback(SurpriseData ? SurpriseData->SurpriseID : SurpriseID);
  auto event = std::make_shared<AnalyticsTrackEvent>();
  event->SetEventCategory("ARGame").SetEventAction("ARtoFallback_Auto_" + label);
  VTDispatcher::Instance().Dispatch(std::make_shared<TrackAnalyticsEventAction>(event));
}

void ARModule::StopListening() { m_FrameConnection.Disconnect(); }

void ARModule::OnClose() {
  // Idle comes first, so a Validate still waiting for its image can't turn checking on again.
  ValidationState = ARValidationType::Idle;
  StopListening();
  ARBaseModule::OnClose();
}

void ARModule::OnGameComplete() {
  ValidationState = ARValidationType::Idle;
  StopListening();
  ARBaseModule::OnGameComplete();
}

void ARModule::OnDestroy() { StopListening(); }

}  // namespace vta
