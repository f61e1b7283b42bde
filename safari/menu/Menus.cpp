/*
 * Drives the menu scene and the cinematic that opens a drive. MenuUI plays the intro and raises
 * signals for its buttons; MenuStateBase connects them on entry and forwards them to the virtual
 * actions of the two menu states, which set the rendering mode and fire the transitions. A camera
 * permission request goes out through the host, and its answer returns by callbacks that are tied
 * to one menu visit. The menu also arms the flag for the game cinematic, which FSM_GameIntro reads
 * on entry and clears on exit.
 */
#include "safari/menu/Menus.h"

#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/animals/Animals.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/Track.h"
#include "safari/gallery/Gallery.h"
#include "studiokit/audio/AudioManager.h"
#include "studiokit/flow/AnimationManager.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::PellowMiniSafari {

namespace {

void Play(const engine::Ref<Animal>& animal, EAnimationType type) {
  if (Animal* a = animal.Get()) a->PlayAnimation(type);
}

void Run(const engine::Ref<Animal>& animal) {
  if (Animal* a = animal.Get()) {
    a->InitNavigation();
    a->PlayAnimation(EAnimationType::Run);
  }
}

}  // namespace

// ---- the menu view ----

void MenuUI::Awake() {
  if (StudioKit::Safari::Popup* popup = confirmPopup.Get()) {
    if (engine::Button* close = popup->closeButton.Get()) close->onClick.AddListener([this] { OnQuitPopupCanceled(); });
    if (engine::Button* confirm = popup->confirmButton.Get())
      confirm->onClick.AddListener([this] { OnQuitPopupConfirmed(); });
  }
  if (StudioKit::Safari::Popup* popup = cameraPermissionPopup.Get()) {
    // Both buttons of this popup lead to the same signal, which the active state answers by hiding
    // the popup.
    if (engine::Button* close = popup->closeButton.Get()) close->onClick.AddListener([this] { OnCameraPermissionPopup(); });
    if (engine::Button* confirm = popup->confirmButton.Get())
      confirm->onClick.AddListener([this] { OnCameraPermissionPopup(); });
  }
  // The end of the timeline is one of three ways to finish the intro, next to a tap and the timer
  // in IntroTask.
  onAnimationComplete.Connect([this] { SetIntroSeen(); });
  StartCoroutine(IntroTask());
}

engine::Routine MenuUI::IntroTask() {
  for (const engine::Ref<Animal>& animal : talkingAnimals) Play(animal, EAnimationType::Talk);
  co_yield engine::WaitForSeconds{2.0f};
  // Shows the main popup even if the timeline never reports its end. With three animals they start
  // running at 2, 3 and 4 seconds, this timer fires at about 5 and the timeline starts at about 6.
  Invoke([this] { SetIntroSeen(); }, 3.0f);
  for (const engine::Ref<Animal>& animal : talkingAnimals) {
    Run(animal);
    co_yield engine::WaitForSeconds{1.0f};
  }
  co_yield engine::WaitForSeconds{1.0f};
  if (StudioKit::AnimationManager* manager = animationManager.Get()) {
    // Connected before Play, so the completion signal cannot be missed; the member keeps the
    // scoped connection alive.
    m_animationDone = manager->onAnimationComplete.ConnectScoped([this] { onAnimationComplete(); });
    manager->Play(playableAsset);
  }
}

void MenuUI::Update() {
  // A press or a new touch ends the intro early; once it has been seen, input is no longer polled
  // here.
  if (!isIntroSeen && (engine::Input::GetMouseButtonDown(0) ||
                       (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)))
    SetIntroSeen();
}

void MenuUI::SelectExit() {
  HideMainPopup();
  if (StudioKit::Safari::Popup* popup = confirmPopup.Get()) popup->Show();
  // Listeners get true here and the matching false from OnQuitPopupCanceled.
  onPopupShown(true);
}

void MenuUI::OnQuitPopupCanceled() {
  ShowMainPopup();
  onPopupShown(false);
}

void MenuUI::SetIntroSeen() {
  // Tap, timer and timeline may all arrive here; only the first one opens the main popup.
  if (isIntroSeen) return;
  isIntroSeen = true;
  ShowMainPopup();
}

void MenuUI::ShowMainPopup() {
  if (StudioKit::Safari::UIObject* panel = mainPopup.Get()) panel->Show();
}

void MenuUI::HideMainPopup() {
  if (StudioKit::Safari::UIObject* panel = mainPopup.Get()) panel->Hide();
}

// ---- menu states ----

void MenuStateBase::Enter(MenuUI* view) {
  m_active = true;
  // Gives each entry its own number, by which late permission answers are told apart.
  ++m_visit;
  ApplicationController* app = ApplicationController::Instance();
  if (app) {
    // Each return to the menu arms the cinematic again and resets the travelled distance, so the
    // next drive starts from the beginning.
    app->GetPersistentData().SetShowGameCinematic(true);
    app->GetPersistentData().SetSplineTravelled(0);
  }
  ui = engine::Ref<MenuUI>(view);
  // Cleared ahead of the view check, so connections from an earlier visit are gone even when there
  // is no view.
  m_handlers.clear();
  if (!view) return;
  m_handlers.push_back(view->onPlay3dPressed.ConnectScoped([this] { Play3D(); }));
  m_handlers.push_back(view->onPlayArPressed.ConnectScoped([this] { PlayAR(); }));
  m_handlers.push_back(view->onGalleryPressed.ConnectScoped([this] { Encyclopedia(); }));
  m_handlers.push_back(view->onExitButtonConfirmed.ConnectScoped([this] { Exit(); }));
  m_handlers.push_back(view->onCameraPermissionPopup.ConnectScoped([this] {
    if (MenuUI* v = ui.Get(); v && v->GetCameraPermissionPopup()) v->GetCameraPermissionPopup()->Hide();
  }));
  // The host may answer a permission request much later. A request made in visit 3 and answered
  // during visit 4 carries the number 3 and is ignored.
  const int visit = m_visit;
  // These lists live in the view and are filled by whichever menu state is active, so entries of
  // an earlier state are removed first.
  view->onCameraPermissionAccepted.clear();
  view->onCameraPermissionDenied.clear();
  view->onCameraPermissionAccepted.push_back([this, visit] {
    if (m_active && visit == m_visit) PermissionAccepted();
  });
  view->onCameraPermissionDenied.push_back([this, visit] {
    if (m_active && visit == m_visit) PermissionDenied();
  });
  // Undoes what FSM_Gallery did to the shared view: the panel is hidden and the menu's own exit
  // button is shown again.
  if (GalleryUI* gallery = view->GetGalleryUI()) gallery->Hide();
  if (StudioKit::Safari::UIButton* exit = view->GetExitButton()) exit->Object().SetActive(true);
}

void MenuStateBase::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_active = false;
  m_handlers.clear();
  if (MenuUI* view = ui.Get()) {
    view->onCameraPermissionAccepted.clear();
    view->onCameraPermissionDenied.clear();
  }
}

void MenuStateBase::PlayAR() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  MenuUI* view = ui.Get();
  if (!host.RequestPermission || !view) return;
  // The callbacks work on copies. OnStateExit clears the view's lists, which may happen while the
  // request is pending or while one of these callbacks is running, and a loop over the originals
  // would then break.
  auto accepted = view->onCameraPermissionAccepted;
  auto denied = view->onCameraPermissionDenied;
  host.RequestPermission(
      VTExternal::RequestPermissionType::Camera,
      [accepted] {
        for (const auto& f : accepted) f();
      },
      [denied] {
        for (const auto& f : denied) f();
      });
}

void MenuStateBase::PermissionDenied() {
  if (MenuUI* view = ui.Get(); view && view->GetCameraPermissionPopup()) view->GetCameraPermissionPopup()->Show();
}

void FSM_MainMenu::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  // The save was read when the module started; reading it again here would undo a round won since.
  StudioKit::ViewHost* host = StudioKit::ViewHost::Active();
  MenuUI* view = host ? dynamic_cast<MenuUI*>(host->CurrentView()) : nullptr;
  Enter(view);
  // On the first visit the popup waits for SetIntroSeen; later visits find the intro already seen
  // and open it directly.
  if (view && view->GetIntroSeen()) view->ShowMainPopup();
}

void FSM_MainMenu::Play3D() {
  if (ApplicationController* app = ApplicationController::Instance()) app->SetRenderingMode(RenderingMode::Normal);
  AnalyticsService::TrackPlayButtonPressed(RenderingMode::Normal);
  SetTrigger(FSM_Triggers::GAME);
}

void FSM_MainMenu::PermissionAccepted() {
  ApplicationController* app = ApplicationController::Instance();
  if (app) app->SetRenderingMode(RenderingMode::AR);
  AnalyticsService::TrackPlayButtonPressed(RenderingMode::AR);
  // The default transition is taken only while the QR code is still to be shown; otherwise the
  // game starts directly.
  if (app && app->GetPersistentData().GetShowQRCode())
    TriggerDefaultTransition();
  else
    SetTrigger(FSM_Triggers::GAME);
}

void FSM_MainMenu::Encyclopedia() {
  AnalyticsService::TrackEncyclopediaSeen();
  SetTrigger(FSM_Triggers::GALLERY);
}

void FSM_MainMenu::Exit() {
  StudioKit::Localization::Service::DestroyInstance();
  // The controller and the audio manager become children of one new object, so they share its
  // lifetime from here on. This is done before the host is asked to close.
  engine::SceneObject* holder = engine::SceneObject::Create("DestroyOnLoad");
  if (ApplicationController* app = ApplicationController::Instance())
    app->Object().GetTransform().SetParent(&holder->GetTransform());
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance())
    audio->Object().GetTransform().SetParent(&holder->GetTransform());
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp) host.CloseExternalApp(std::string());
}

void FSM_MenuAnimals::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  StudioKit::ViewHost* host = StudioKit::ViewHost::Active();
  MenuUI* view = host ? dynamic_cast<MenuUI*>(host->CurrentView()) : nullptr;
  Enter(view);
  ApplicationController* app = ApplicationController::Instance();
  if (!app || !view) return;
  // The animals are copied and passed as parameters, because the coroutine frame keeps those but
  // not the captures of a temporary lambda. With two animals the sequence takes 2 + 0.5 + 0.5 + 1
  // = 4 seconds and then moves on by itself.
  std::vector<engine::Ref<Animal>> animals = view->GetTalkingAnimals();
  app->StartCoroutine([](FSM_MenuAnimals* state, std::vector<engine::Ref<Animal>> talkers) -> engine::Routine {
    for (const engine::Ref<Animal>& animal : talkers) Play(animal, EAnimationType::Talk);
    co_yield engine::WaitForSeconds{2.0f};
    for (const engine::Ref<Animal>& animal : talkers) {
      Run(animal);
      co_yield engine::WaitForSeconds{0.5f};
    }
    co_yield engine::WaitForSeconds{1.0f};
    state->TriggerDefaultTransition();
  }(this, animals));
}

void FSM_MenuAnimals::Play3D() {
  if (ApplicationController* app = ApplicationController::Instance()) app->SetRenderingMode(RenderingMode::Normal);
  SetTrigger(FSM_Triggers::GAME);
}

void FSM_MenuAnimals::PermissionAccepted() {
  if (ApplicationController* app = ApplicationController::Instance()) app->SetRenderingMode(RenderingMode::AR);
  // Unlike the main menu, this state takes the default transition without looking at the QR code
  // flag.
  TriggerDefaultTransition();
}

void FSM_MenuAnimals::Encyclopedia() { SetTrigger(FSM_Triggers::GALLERY); }

void FSM_MenuAnimals::Exit() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp) host.CloseExternalApp(std::string());
}

// ---- the drive's intro cinematic ----

void FSM_GameIntro::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  GameManager* manager = GameManager::Instance();
  gameUI = engine::Ref<GameUI>(manager ? manager->GetGameUI() : nullptr);
  ApplicationController* app = ApplicationController::Instance();
  // When the cinematic was already shown, only the plain base entry runs and the state moves on at
  // once. m_playing stays false, so that OnStateExit does not call the playable base's exit
  // without its entry.
  if (!app || !app->GetPersistentData().GetShowGameCinematic()) {
    FSM_Base::OnStateEnter(a, info, layer);
    m_playing = false;
    if (manager) manager->SkipIntroCinematic();
    TriggerDefaultTransition();
    return;
  }
  m_playing = true;
  if (GameUI* ui = gameUI.Get()) {
    if (StudioKit::Safari::UIButton* skip = ui->GetSkipButton()) {
      // While the cinematic runs, the skip button takes the place of the help and exit buttons.
      skip->Object().SetActive(true);
      m_skipListener = skip->onClick.AddListener([this] { Skip(); });
    }
    if (engine::SceneObject* help = ui->GetHelpButton()) help->SetActive(false);
    if (engine::SceneObject* exit = ui->GetExitButton()) exit->SetActive(false);
  }
  FSM_PlayableAnimation::OnStateEnter(a, info, layer);
  if (StudioKit::AnimationManager* player = animationManager.Get()) player->Play(playbleAsset);
}

void FSM_GameIntro::Skip() {
  // Hidden straight away, so a second press cannot trigger another transition.
  if (GameUI* ui = gameUI.Get(); ui && ui->GetSkipButton()) ui->GetSkipButton()->Object().SetActive(false);
  TriggerDefaultTransition();
  if (StudioKit::AnimationManager* player = animationManager.Get()) player->Stop();
  // The driver is told as well, because stopping the timeline alone does not call its
  // SkipTutorial.
  if (GameManager* manager = GameManager::Instance())
    if (SplineController* driver = manager->GetSplineController()) driver->SkipTutorial();
}

void FSM_GameIntro::OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  // Later entries then take the short path, until a menu state sets the flag again.
  if (ApplicationController* app = ApplicationController::Instance()) app->GetPersistentData().SetShowGameCinematic(false);
  GameManager* manager = GameManager::Instance();
  if (manager) {
    manager->RemoveCinematicElements();
    // The camera is removed through its parent, which takes the whole cinematic rig along; a
    // camera without a parent is left in place.
    if (engine::Camera* cinematic = manager->GetCinematicCamera())
      if (engine::Transform* parent = cinematic->GetTransform().Parent()) engine::Destroy(&parent->Object());
  }
  if (GameUI* ui = gameUI.Get(); ui && ui->GetSkipButton() && m_skipListener >= 0)
    ui->GetSkipButton()->onClick.RemoveListener(m_skipListener);
  m_skipListener = -1;
  // Balances the FSM_PlayableAnimation entry, which ran only if the cinematic was played.
  if (m_playing) FSM_PlayableAnimation::OnStateExit(a, info, layer);
  m_playing = false;
}

}  // namespace Tessant::PellowMiniSafari
