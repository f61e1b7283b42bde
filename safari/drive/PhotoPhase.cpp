/*
 * Runs the photo part of the drive: a press of the camera button is judged, captured, answered
 * with feedback and, after a win, offered for saving. The state judges the press at once and
 * stores the verdict, then the shot coroutine has the camera interface render the picture and
 * plays the shutter. When both are done, the state shows the stored verdict. A miss resumes the
 * drive after the feedback time, while a win unlocks the level and leads through the save question
 * to the next state. Delayed callbacks carry a visit number so that they act just for the visit
 * that made them.
 */
#include "safari/drive/PhotoPhase.h"
#include "studiokit/app/ModuleLog.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/animals/Animals.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "safari/app/HostAssets.h"
#include "safari/cards/AnimalCards.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/Track.h"
#include "studiokit/audio/AudioManager.h"
#include "studiokit/l10n/Localizers.h"
#include "studiokit/l10n/Service.h"
#include "studiokit/ui/UIObject.h"

namespace Tessant::PellowMiniSafari {

namespace {

namespace Clip = StudioKit::Safari;

void PlaySfx(StudioKit::AudioClipId clip) {
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) audio->PlayAndDestroySFX(clip);
}

// The text of `key` with the localized species name in place of {0}.
std::string WithSpecies(const std::string& key, EAnimalType type) {
  // Replaces the first placeholder alone. With no data for the species the name is empty, and a
  // text without a placeholder is returned unchanged.
  std::string text = HostAssets::Text(key);
  ApplicationController* app = ApplicationController::Instance();
  const AnimalData* data = app ? app->GetAnimalTable().GetAnimalData(type) : nullptr;
  const std::string name = data ? HostAssets::Text(data->nameLocKey) : std::string();
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
  return text;
}

// "yyyy-MM-dd-HH-mm-ss" of the local time.
std::string LocalStamp() {
  const std::time_t now = static_cast<std::time_t>(engine::Clock::UnixSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d-%H-%M-%S", &local);
  return text;
}

}  // namespace

// ---- the camera interface ----

void CameraUI::Start() {
  if (engine::Button* button = cameraButton.Get()) button->onClick.AddListener([this] { onCameraButtonPressed(); });
  Prepare();
}

// Runs once, from Start or from the first RenderPhoto, whichever comes first. The screen size and
// the game area are read here and not again.
void CameraUI::Prepare() {
  if (m_prepared) return;
  m_prepared = true;
  const int w = std::max(1, engine::Screen::Width()), h = std::max(1, engine::Screen::Height());
  // Both targets match the screen pixel for pixel, so the area measured below can be used directly
  // as a region of the capture.
  rt = std::make_shared<engine::RenderTexture>(w, h, 16);
  rtBackground = std::make_shared<engine::RenderTexture>(w, h, 16);
  if (engine::RectTransform* area = gameAreaBounding.Get()) {
    const auto corners = area->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const engine::Vector3 topLeft = corners[1], topRight = corners[2], bottomLeft = corners[0];
    // Holds left, top, width and height, with the top measured downwards: on a 1080-pixel screen a
    // top edge at y 1000 is stored as 80.
    gameAreaPixel = {std::round(topLeft.x), std::round(static_cast<float>(h) - topLeft.y),
                     std::round(topRight.x - bottomLeft.x), std::round(topRight.y - bottomLeft.y)};
  } else {
    gameAreaPixel = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
  ApplicationController* app = ApplicationController::Instance();
  const bool ar = app && app->GetRenderingMode() == RenderingMode::AR;
  // The canvas must be drawn by the camera whose capture becomes the photo, which in AR is the
  // background one.
  if (engine::Canvas* canvas = screenshotCanvas.Get())
    canvas->worldCamera = ar ? renderCameraBackground : renderCamera;
}

void CameraUI::SetCameraButtonEnabled(bool flag) {
  if (engine::Button* button = cameraButton.Get()) button->SetInteractable(flag);
}

void CameraUI::RenderPhoto() {
  Prepare();
  // A capture still in progress is dropped, so that two of them don't write to the same textures.
  m_render.Stop();
  m_render = StartCoroutine(RenderTask());
}

// Renders the cameras into textures, reads the game area back at the end of the frame, and
// publishes it as the photo to show and save.
engine::Routine CameraUI::RenderTask() {
  ApplicationController* app = ApplicationController::Instance();
  const bool ar = app && app->GetRenderingMode() == RenderingMode::AR;
  if (ar)
    if (engine::Camera* background = renderCameraBackground.Get()) {
      background->targetTexture = rtBackground;
      background->Render();
    }
  if (engine::Camera* camera = renderCamera.Get()) {
    // The camera is borrowed for one extra render and then gets its own target back, so the normal
    // view continues.
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture;
    camera->targetTexture = rt;
    camera->Render();
    camera->targetTexture = previous;
  }
  co_yield engine::WaitForEndOfFrame{};

  // The game area, kept within the capture.
  const int w = rt->Width(), h = rt->Height();
  // The offset is clamped first because the size limits depend on it: with a capture 1920 wide and
  // x at 100, the width can be at most 1820. The lower bound of 1 keeps the textures from being
  // empty.
  const int x = std::clamp(static_cast<int>(gameAreaPixel.x), 0, w - 1);
  const int y = std::clamp(static_cast<int>(gameAreaPixel.y), 0, h - 1);
  const int width = std::clamp(static_cast<int>(gameAreaPixel.z), 1, w - x);
  const int height = std::clamp(static_cast<int>(gameAreaPixel.w), 1, h - y);
  // Created on the first capture and reused by later ones.
  if (!feedbackScreeshot) {
    feedbackScreeshot = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
    feedbackScreeshotBackground = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
  }
  const engine::Rect area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
  if (ar) {
    // ReadPixels copies from the active render texture, so each source has to be made active
    // before its read. The active one is cleared afterwards.
    engine::RenderTexture::SetActive(rtBackground.get());
    feedbackScreeshotBackground->ReadPixels(area, 0, 0);
    feedbackScreeshotBackground->Apply();
  }
  engine::RenderTexture::SetActive(rt.get());
  feedbackScreeshot->ReadPixels(area, 0, 0);
  feedbackScreeshot->Apply();
  engine::RenderTexture::SetActive(nullptr);

  if (!ar) {
    // Outside AR the photo is the shared texture itself, so the next capture overwrites it.
    m_photo = feedbackScreeshot;
  } else {
    if (engine::RawImage* image = shotBackgroundImage.Get()) image->texture = feedbackScreeshotBackground;
    if (engine::Camera* background = renderCameraBackground.Get()) background->targetTexture = nullptr;
    // Each AR photo keeps its own background capture.
    m_photo = feedbackScreeshotBackground;
    feedbackScreeshotBackground = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
  }
  if (engine::RawImage* image = shotImage.Get()) image->texture = m_photo;
  // Comes last, since CameraShot is subscribed to it and the photo and images must be in place by
  // then.
  onRenderComplete();
}

void CameraUI::TriggerShutter() {
  if (engine::Animator* animator = shutterAnimator.Get()) animator->SetTrigger("TriggerShutter");
}

// The matching picture is chosen before the panel is shown, so that the previous verdict doesn't
// appear.
void CameraUI::ShowFeedback(bool success) {
  if (okImage) okImage->Object().SetActive(success);
  if (noImage) noImage->Object().SetActive(!success);
  PlaySfx(success ? Clip::CORRECT : Clip::WRONG);
  ShowFeedback();
}

void CameraUI::ShowFeedback() {
  if (StudioKit::Safari::UIObject* panel = feedbackPanel.Get()) panel->Show();
}

void CameraUI::HideFeedback() {
  if (StudioKit::Safari::UIObject* panel = feedbackPanel.Get()) panel->Hide();
}

void CameraUI::SetReason(const std::string& text) {
  if (StudioKit::Localization::LocalizerTextPro* localizer = reason.Get()) localizer->UpdateText(text);
}

void CameraUI::FillCircle(float amount) {
  if (engine::Image* image = fillImage.Get()) image->SetFillAmount(amount);
}

std::string CameraUI::GetScreenshotDataPath() const {
  ApplicationController* app = ApplicationController::Instance();
  const std::string folder = app ? app->GetSavingFolder() : std::string();
  return engine::Application::PersistentDataPath() + "/ContentManager/" + folder + "/Screens/";
}

// Returns the path written, or an empty string if there is no photo or the write fails. The file
// name is the saving folder's name, an underscore and the local time stamp.
std::string CameraUI::SavePhotoLogic() {
  if (!m_photo) return {};
  const std::vector<uint8_t> png = m_photo->EncodeToPNG();
  ApplicationController* app = ApplicationController::Instance();
  const std::string folder = app ? app->GetSavingFolder() : std::string();
  const std::string dir = GetScreenshotDataPath();
  const std::string path = dir + folder + "_" + LocalStamp() + ".png";
  try {
    // The folder may not exist on the first save. The write stays inside the try block so that a
    // storage error ends in a log entry rather than leaving the game flow.
    engine::Files::CreateDirectories(dir);
    engine::Files::WriteBytes(path, png);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The photo could not be written: ") + e.what());
    return {};
  }
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The gallery is told after the file exists, and only if the host has supplied this callback.
  if (host.SaveImageToGallery) host.SaveImageToGallery(path);
  StudioKit::ModuleLog::Info("SAVED SCREENSHOT: " + path);
  return path;
}

// ---- shutter and feedback timing ----

void CameraShot::Init(FSMGame_SnapPhase& snapState) {
  state = &snapState;
  gameManager = engine::Ref<GameManager>(GameManager::Instance());
  GameUI* ui = gameManager ? gameManager->GetGameUI() : nullptr;
  cameraUI = engine::Ref<CameraUI>(ui ? ui->GetCameraUI() : nullptr);
  if (CameraUI* camera = cameraUI.Get()) m_render = camera->onRenderComplete.ConnectScoped([this] { OnRenderComplete(); });
}

void CameraShot::Unregister() { m_render.Disconnect(); }

void CameraShot::SnapAnimation() {
  // A second press during a running shot is ignored.
  if (m_shot.IsRunning()) return;
  if (GameManager* manager = gameManager.Get()) m_shot = manager->StartCoroutine(Shot());
}

// Takes the picture and plays the shutter side by side, and reports completion when the slower of
// the two has finished.
engine::Routine CameraShot::Shot() {
  co_yield nullptr;
  float t = 0;
  CameraUI* camera = cameraUI.Get();
  if (camera) camera->SetCameraButtonEnabled(false);
  // Raised before RenderPhoto is called, so that the end of the capture can't be missed. Without
  // an interface nobody would clear it, hence the else branch.
  isRendering = true;
  if (camera) {
    camera->RenderPhoto();
    camera->TriggerShutter();
  } else {
    isRendering = false;
  }
  PlaySfx(Clip::BUTTON_CAMERA_PRESS);
  const float duration = camera ? camera->shutterAnimationDuration : 1.0f;
  while (t < duration) {
    // The state's time stands still while the state is paused, which holds the shutter wait as
    // well.
    t += state ? state->GetFSMDeltaTime() : engine::Time::DeltaTime();
    co_yield nullptr;
  }
  while (isRendering) co_yield nullptr;
  OnSnapAnimationComplete();
}

void CameraShot::HideFeedback() { StartCoroutine(FeedbackWait()); }

// Hides the balloon, gives the button back and resumes the drive after the feedback time, then
// reports the end after the longer of feedback and cooldown. With 2 and 5 seconds those fall at 2
// and 5; with 2 and 1 both fall at 2.
engine::Routine CameraShot::FeedbackWait() {
  CameraUI* camera = cameraUI.Get();
  const float feedback = camera ? camera->GetFeedbackTime() : 2.0f;
  GameManager* manager = gameManager.Get();
  const float cooldown = manager ? manager->GetLevelParameters().cameraCooldownTime : 0.0f;
  const float wait = std::max(feedback, cooldown);
  float t = 0;
  bool hidden = false;
  while (true) {
    t += state ? state->GetFSMDeltaTime() : engine::Time::DeltaTime();
    if (!hidden && t >= feedback) {
      hidden = true;
      if (CameraUI* c = cameraUI.Get()) {
        c->HideFeedback();
        c->SetCameraButtonEnabled(true);
      }
      if (GameManager* m = gameManager.Get()) m->SetPauseEnabled(false);
    }
    if (t >= wait) break;
    co_yield nullptr;
  }
  OnFeedbackHidden();
}

// ---- the photo state ----

float FSMGame_SnapPhase::GetFSMDeltaTime() const { return isPaused ? 0.0f : FSM_Base::GetFSMDeltaTime(); }

void FSMGame_SnapPhase::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_animator = engine::Ref<engine::Animator>(&a);
  m_active = true;
  // Marks callbacks made during this visit. One that arrives after the state was left and entered
  // again finds a different number and does nothing.
  ++m_visit;
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance())
    audio->PlayMusic(StudioKit::MusicChannelTypeEnum::Music, Clip::MUSIC_BACKGROUND, StudioKit::AudioVolume::HIGH);

  GameManager* manager = GameManager::Instance();
  gameManager = engine::Ref<GameManager>(manager);
  if (!manager) return;
  GameUI* ui = manager->GetGameUI();
  gameUI = engine::Ref<GameUI>(ui);
  splineController = engine::Ref<SplineController>(manager->GetSplineController());
  cameraUI = engine::Ref<CameraUI>(ui ? ui->GetCameraUI() : nullptr);
  if (ui) {
    // The photo controls start hidden; the rig's zoom brings them in once an animal is near.
    ui->SetPhotoUIEnabled(false);
    if (engine::SceneObject* help = ui->GetHelpButton()) help->SetActive(true);
    if (engine::SceneObject* exit = ui->GetExitButton()) exit->SetActive(true);
  }
  // Each visit adds its own shot component, which OnStateExit destroys again.
  CameraShot* shot = manager->Object().AddComponent<CameraShot>();
  shot->Init(*this);
  cameraShot = engine::Ref<CameraShot>(shot);

  // Dropping the old connections first keeps a press from being handled twice. The new ones are
  // held here so that OnStateExit can end them together.
  m_handlers.clear();
  m_handlers.push_back(shot->onSnapAnimationComplete.ConnectScoped([this] { OnShotComplete(); }));
  m_handlers.push_back(shot->onFeedbackHidden.ConnectScoped([] {}));
  if (CameraUI* camera = cameraUI.Get())
    m_handlers.push_back(camera->onCameraButtonPressed.ConnectScoped([this] { OnSnap(); }));
  if (!ui) return;
  m_handlers.push_back(ui->onQuitPopupConfirmed.ConnectScoped([this] { Leave(FSM_Triggers::MENU); }));
  m_handlers.push_back(ui->onInfoButtonPressed.ConnectScoped([this] {
    if (GameManager* m = gameManager.Get()) m->SetPauseEnabled(true);
    if (GameUI* u = gameUI.Get(); u && u->GetTutorialPopup()) u->GetTutorialPopup()->Show();
  }));
  if (StudioKit::Safari::Popup* tutorial = ui->GetTutorialPopup())
    m_handlers.push_back(tutorial->onCloseButtonPressed.ConnectScoped([this] {
      if (GameUI* u = gameUI.Get(); u && u->GetTutorialPopup()) u->GetTutorialPopup()->Hide();
      if (GameManager* m = gameManager.Get()) m->SetPauseEnabled(false);
    }));
  m_handlers.push_back(ui->onSavePhoto.ConnectScoped([this] { OnSavePhoto(); }));
  m_handlers.push_back(ui->onDontSavePhoto.ConnectScoped([this] { Leave(FSM_Triggers::EDUCONTENT); }));
  m_handlers.push_back(ui->onSavedPhotoPopupClosed.ConnectScoped([this] { Leave(FSM_Triggers::EDUCONTENT); }));
  m_handlers.push_back(ui->onStoragePermissionPopup.ConnectScoped([this] {
    if (GameUI* u = gameUI.Get(); u && u->GetStoragePermissionPopup()) u->GetStoragePermissionPopup()->Hide();
  }));
  const int visit = m_visit;
  // These are plain lists rather than signals, so they have to be emptied by hand, or handlers of
  // an earlier visit would pile up. The visit check is still needed because OnSavePhoto hands
  // copies to the host.
  ui->onStoragePermissionAccepted.clear();
  ui->onStoragePermissionDenied.clear();
  ui->onStoragePermissionAccepted.push_back([this, visit] {
    if (m_active && visit == m_visit) OnStorageAccepted();
  });
  ui->onStoragePermissionDenied.push_back([this, visit] {
    if (!m_active || visit != m_visit) return;
    if (GameUI* u = gameUI.Get(); u && u->GetStoragePermissionPopup()) u->GetStoragePermissionPopup()->Show();
  });
}

void FSMGame_SnapPhase::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  // Cleared first, so that anything arriving during or after the teardown is turned away by Leave
  // and the delayed callbacks.
  m_active = false;
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) {
    audio->PlayMusic(StudioKit::MusicChannelTypeEnum::Music, Clip::MUSIC_BACKGROUND, StudioKit::AudioVolume::HIGH);
    audio->StopMusic(StudioKit::MusicChannelTypeEnum::Ambient);
  }
  m_handlers.clear();
  if (GameUI* ui = gameUI.Get()) {
    ui->onStoragePermissionAccepted.clear();
    ui->onStoragePermissionDenied.clear();
  }
  if (CameraShot* shot = cameraShot.Get()) engine::Destroy(shot);
  cameraShot = nullptr;
}

// The single way out of the state. Once the state has exited, late buttons and timers no longer
// set a trigger.
void FSMGame_SnapPhase::Leave(int trigger) {
  if (!m_active) return;
  SetTrigger(trigger);
}

// Judges the scene at the moment of the press, before the capture and shutter, so later movement
// can't change the verdict. The result waits in the manager's status and in m_reason for
// OnShotComplete.
void FSMGame_SnapPhase::OnSnap() {
  GameManager* manager = gameManager.Get();
  if (!manager) return;
  if (CameraShot* shot = cameraShot.Get(); shot && shot->ShotRunning()) return;
  // Holds the drive during the shot. FeedbackWait lifts this after a miss; a win keeps it.
  manager->SetPauseEnabled(true);
  std::string reason;
  ApplicationController* app = ApplicationController::Instance();
  Player* rig = manager->GetPlayer();
  std::vector<Animal*> list;
  // Copied, because the collision view reuses its list object on the next call.
  if (rig && rig->GetPlayerCollisionView()) list = rig->GetPlayerCollisionView()->GetCollidingTargetList();
  const EAnimalType target = app ? app->GetCurrentAnimalType() : EAnimalType::None;
  const float maxDistance = app ? app->GetLevelTable().maxAnimalDistance : 0.0f;
  const float maxAngle = app ? app->GetLevelTable().maxAnimalAngle : 0.0f;

  if (list.empty()) {
    reason = HostAssets::Text(SnapReason::NoTargetId);
  } else {
    // Once the wanted animal has given a reason, other species can't replace it, while a reason
    // from another species is overwritten when the wanted one comes later in the list.
    bool targetGaveReason = false;
    for (Animal* animal : list) {
      if (animal->GetAnimalType() == target) {
        const float d = animal->GetDistance();
        const float a = animal->GetAngle();
        // Both limits are inclusive. One fitting animal is enough and ends the search, even if
        // earlier ones failed.
        if (d <= maxDistance && a <= maxAngle) {
          if (GameUI* ui = gameUI.Get()) {
            if (engine::Button* b = ui->backButton.Get()) b->SetInteractable(false);
            if (engine::Button* b = ui->helpButton.Get()) b->SetInteractable(false);
          }
          manager->SetStatus(GameManager::GameStatus::Won);
          reason = HostAssets::Text(SnapReason::SuccessId);
          // The question appears 3.5 seconds after the press, not after the verdict, and just if
          // the same visit is still active.
          const int visit = m_visit;
          manager->Invoke([this, visit] {
            if (!m_active || visit != m_visit) return;
            // The won photo's balloon makes way for the save question, which it would otherwise cover.
            if (CameraUI* camera = cameraUI.Get()) camera->HideFeedback();
            if (GameUI* ui = gameUI.Get()) ui->ShowSavePhotoPopup();
          }, 3.5f);
          break;
        }
        if (d > maxDistance) reason = WithSpecies(SnapReason::TargetDistanceId, target);
        // Checked after the distance, so it takes precedence when both fail: with limits of 20 and
        // 30, an animal at distance 25 and angle 40 gets the angle text.
        if (a > maxAngle) reason = WithSpecies(SnapReason::TargetAngledId, target);
        targetGaveReason = true;
      } else if (!targetGaveReason) {
        reason = WithSpecies(SnapReason::TargetWrongId, animal->GetAnimalType());
      }
    }
  }
  // The balloon says this photo's reason once its verdict shows; until then it keeps no earlier photo's words.
  m_reason = reason;
  if (CameraUI* camera = cameraUI.Get()) camera->SetReason({});
  if (CameraShot* shot = cameraShot.Get()) shot->SnapAnimation();
}

// Shows the verdict that OnSnap reached. After a miss the timed hiding starts here; after a win
// the balloon is hidden by the delayed call made in OnSnap.
void FSMGame_SnapPhase::OnShotComplete() {
  GameManager* manager = gameManager.Get();
  CameraUI* camera = cameraUI.Get();
  if (!manager) return;
  if (camera) camera->SetReason(m_reason);
  if (manager->GetStatus() == GameManager::GameStatus::Won) {
    if (camera) camera->ShowFeedback(true);
    AnalyticsService::TrackPhotoTaken(PhotoResult::Good);
    Win();
  } else {
    if (camera) camera->ShowFeedback(false);
    AnalyticsService::TrackPhotoTaken(PhotoResult::Bad);
    if (CameraShot* shot = cameraShot.Get()) shot->HideFeedback();
  }
}

namespace {
// The win's own task: it runs on the application object, which outlives the drive scene.
engine::Routine WinTask(FSMGame_SnapPhase* state, float feedbackTime, engine::Ref<GameManager> manager) {
  float t = 0;
  while (t < feedbackTime) {
    t += state->GetFSMDeltaTime();
    co_yield nullptr;
  }
  // The manager is looked up again after the wait, since the scene may have gone by then; in that
  // case nothing is unlocked.
  GameManager* m = manager.Get();
  if (!m) co_return;
  // The level is unlocked before its card is unwrapped on screen.
  m->UnlockCurrentLevel();
  if (GameUI* ui = m->GetGameUI())
    if (AnimalCardListUI* cards = ui->GetAnimalCardListUI()) cards->UnwrapTargetCard();
  PlaySfx(Clip::WIN_FANFARE);
}
}  // namespace

// Expects a live manager, which its caller has checked.
void FSMGame_SnapPhase::Win() {
  GameManager* manager = gameManager.Get();
  manager->SetPauseEnabled(true);
  ApplicationController* app = ApplicationController::Instance();
  // The distance travelled is stored at once, not after the feedback wait.
  if (app && splineController) app->GetPersistentData().SetSplineTravelled(splineController->GetTravelledDistance());
  const float feedback = cameraUI ? cameraUI->GetFeedbackTime() : 2.0f;
  if (app)
    app->StartCoroutine(WinTask(this, feedback, gameManager));
  else
    manager->StartCoroutine(WinTask(this, feedback, gameManager));
}

// Asks the host for storage access and does nothing if the host offers no such request.
void FSMGame_SnapPhase::OnSavePhoto() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  GameUI* ui = gameUI.Get();
  if (!host.RequestPermission || !ui) return;
  // Copied by value, because the reply may come after the state has emptied its lists; the visit
  // check inside each handler then stops it.
  auto accepted = ui->onStoragePermissionAccepted;
  auto denied = ui->onStoragePermissionDenied;
  host.RequestPermission(
      VTExternal::RequestPermissionType::ExternalStorage,
      [accepted] {
        for (const auto& f : accepted) f();
      },
      [denied] {
        for (const auto& f : denied) f();
      });
}

// Swaps the save question for the confirmation, writes the photo, and leaves after 1.5 seconds or
// as soon as the confirmation is closed.
void FSMGame_SnapPhase::OnStorageAccepted() {
  GameUI* ui = gameUI.Get();
  if (ui && ui->GetSavePhotoPopup()) ui->GetSavePhotoPopup()->Hide();
  if (CameraUI* camera = cameraUI.Get()) camera->SavePhotoLogic();
  if (ui && ui->GetSavedPhotoPopup()) ui->GetSavedPhotoPopup()->Show();
  AnalyticsService::TrackPhotoSaved();
  const int visit = m_visit;
  // If closing the confirmation has already ended the visit, the timer finds it inactive or
  // renumbered and sets no second trigger.
  auto leave = [this, visit] {
    if (m_active && visit == m_visit) Leave(FSM_Triggers::EDUCONTENT);
  };
  if (ApplicationController* app = ApplicationController::Instance())
    app->Invoke(leave, 1.5f);
  else if (GameManager* m = gameManager.Get())
    m->Invoke(leave, 1.5f);
}

}  // namespace Tessant::PellowMiniSafari
