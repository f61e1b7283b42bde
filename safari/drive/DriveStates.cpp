/*
 * Carries the player from scene start to the moving drive through a chain of animator states.
 * Entry callbacks set up the scene or show a popup, and the transition is triggered either at
 * once, when there is nothing to wait for, or later from a signal handler. The states meet through
 * shared objects: the GameManager for pause, camera and spline movement, the GameUI for popups and
 * buttons, and the persistent data for the cinematic and tutorial flags. Handlers capture the
 * state object, so the exit callbacks drop them and a state that has been left does not answer
 * signals it shares with others.
 */
#include "safari/drive/DriveStates.h"

#include "engine/ui/controls/Button.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "safari/cards/AnimalCards.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/Track.h"
#include "studiokit/audio/AudioManager.h"

namespace Tessant::PellowMiniSafari {

namespace {

namespace Clip = StudioKit::Safari;

ApplicationController* App() { return ApplicationController::Instance(); }
GameManager* Manager() { return GameManager::Instance(); }

// Returns the state's cached view, filling an empty reference from the manager first. The result
// can still be null, so callers test it. Handlers that run after entry read gameUI directly
// because entry has already gone through here.
GameUI* ViewOf(engine::Ref<GameUI>& ui) {
  if (!ui)
    if (GameManager* manager = Manager()) ui = engine::Ref<GameUI>(manager->GetGameUI());
  return ui.Get();
}

void SetButtonsShown(GameUI* ui, bool shown) {
  if (!ui) return;
  if (engine::SceneObject* exit = ui->GetExitButton()) exit->SetActive(shown);
  if (engine::SceneObject* help = ui->GetHelpButton()) help->SetActive(shown);
}

void SetSkipShown(GameUI* ui, bool shown) {
  if (ui && ui->GetSkipButton()) ui->GetSkipButton()->Object().SetActive(shown);
}

// Goes through SetPauseEnabled, which ignores a repeat of the current value, so Pause(false)
// restarts the spline movement only if the drive was paused.
void Pause(bool flag) {
  if (GameManager* manager = Manager()) manager->SetPauseEnabled(flag);
}

void ShowTutorialPopup(GameUI* ui, bool shown) {
  StudioKit::Safari::Popup* popup = ui ? ui->GetTutorialPopup() : nullptr;
  if (!popup) return;
  if (shown)
    popup->Show();
  else
    popup->Hide();
}

}  // namespace

// ---- set-up ----

void FSMGame_GameplayInit::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) {
    audio->StopMusic(StudioKit::MusicChannelTypeEnum::Music);
    audio->PlayMusic(StudioKit::MusicChannelTypeEnum::Ambient, Clip::AMBIENT, StudioKit::AudioVolume::MEDIUM);
  }
  ApplicationController* app = App();
  GameManager* manager = Manager();
  if (app && !generalSettings) generalSettings = &app->GetGeneralSettings();
  const RenderingMode mode = app ? app->GetRenderingMode() : RenderingMode::Normal;
  if (manager && app) {
    // While the cinematic is due, free camera movement stays off, and GameManager::Update needs it
    // off to detect the end of the intro. With the flag false, movement is on from the start and
    // Update does not raise that signal.
    manager->SetCameraMovement(!app->GetPersistentData().GetShowGameCinematic());
    manager->SetCameraParameters();
    manager->SetGameRenderingMode(mode);
    if (mode == RenderingMode::AR) {
      manager->SetARCameraEnabled(true);
      manager->SetARCanvasEnabled(true);
      // Without settings the sphere gets alpha 0 in AR, whereas the normal view below always gets
      // alpha 1.
      manager->SetSphereOpacity(generalSettings ? generalSettings->GetEnvironmentOpacity() : 0.0f);
      manager->Set2dBackgroundEnabled(false);
    } else {
      manager->SetARCameraEnabled(false);
      manager->SetSphereOpacity(1.0f);
    }
  }
  AnalyticsService::TrackModeStart(mode);
  // Triggered unconditionally, so the flow moves on even when the manager or application was
  // absent and the scene set-up above was skipped.
  TriggerDefaultTransition();
}

// ---- intro popup ----

void FSMGame_IntroPopup::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  ApplicationController* app = App();
  GameUI* ui = ViewOf(gameUI);
  // The confirm signal is what ends the wait here. With the flag off, or without a view or popup,
  // the state passes straight through rather than wait for a signal that cannot come.
  if (app && app->GetPersistentData().GetShowGameCinematic() && ui && ui->GetIntroPopup()) {
    m_confirm = ui->onIntroPopupConfirmed.ConnectScoped([this] { OnIntroComplete(); });
    ui->GetIntroPopup()->Show();
  } else {
    TriggerDefaultTransition();
  }
}

void FSMGame_IntroPopup::OnIntroComplete() { TriggerDefaultTransition(); }

// Also runs after the pass-through case, in which nothing was connected or shown.
void FSMGame_IntroPopup::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_confirm.Disconnect();
  if (GameUI* ui = gameUI.Get(); ui && ui->GetIntroPopup()) ui->GetIntroPopup()->Hide();
}

// ---- intro drive and first-time tutorial ----

void FSMGame_Tutorial::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  GameUI* ui = ViewOf(gameUI);
  SetButtonsShown(ui, false);
  if (ui && ui->GetSkipButton()) m_skipListener = ui->GetSkipButton()->onClick.AddListener([this] { Skip(); });
  GameManager* manager = Manager();
  SplineController* driver = manager ? manager->GetSplineController() : nullptr;
  // Handlers are connected before the branch below, because Skip() and OnIntroComplete() can run
  // during entry itself and may open the popup whose close signal has to be heard.
  ActivateEvents(true);
  // A driver already marked as skipped goes through Skip(). A fresh drive starts moving and waits
  // for the manager's onIntroComplete. With startFromBeginning false, as SkipIntroCinematic leaves
  // it, the intro counts as finished.
  if (driver && driver->IsSkipped())
    Skip();
  else if (manager && manager->startFromBeginning)
    StartSplineMovement();
  else
    OnIntroComplete();
}

// Enabling appends without clearing first, so it must be paired with a disable, as entry and exit
// do; two enables in a row would run the handlers twice.
void FSMGame_Tutorial::ActivateEvents(bool flag) {
  if (!flag) {
    m_events.clear();
    m_tutorialButton.Disconnect();
    return;
  }
  GameUI* ui = ViewOf(gameUI);
  if (GameManager* manager = Manager())
    m_events.push_back(manager->onIntroComplete.ConnectScoped([this] { OnIntroComplete(); }));
  if (!ui) return;
  m_events.push_back(ui->onQuitPopupConfirmed.ConnectScoped([this] { OnQuitPopupConfirmed(); }));
  m_events.push_back(ui->onInfoButtonPressed.ConnectScoped([this] { OnInfoButtonPressed(); }));
  if (StudioKit::Safari::Popup* popup = ui->GetTutorialPopup())
    m_events.push_back(popup->onCloseButtonPressed.ConnectScoped([this] { OnTutorialCloseButtonPressed(); }));
}

// Serves both the skip button and entry with a skipped driver, and ends in the same
// OnIntroComplete() as a drive that ran its full length.
void FSMGame_Tutorial::Skip() {
  SetSkipShown(gameUI.Get(), false);
  if (GameManager* manager = Manager())
    if (SplineController* driver = manager->GetSplineController()) driver->SkipTutorial();
  OnIntroComplete();
}

void FSMGame_Tutorial::OnIntroComplete() {
  // Stops the driver directly and leaves the manager's pause flag alone. While that flag is false
  // a later Pause(false) does nothing, which is why OnTutorialButtonClicked() restarts the
  // movement itself.
  StopSplineMovement();
  ApplicationController* app = App();
  if (app && app->GetPersistentData().IsGameTutorialSeen()) {
    TriggerDefaultTransition();
    return;
  }
  GameUI* ui = gameUI.Get();
  SetSkipShown(ui, false);
  if (StudioKit::Safari::Popup* popup = ui ? ui->GetTutorialPopup() : nullptr) {
    // The button's own handler runs before the entry's close handler.
    m_tutorialButton = popup->onCloseButtonPressed.ConnectScoped([this] { OnTutorialButtonClicked(); });
    popup->Show();
  }
}

void FSMGame_Tutorial::OnTutorialButtonClicked() {
  GameUI* ui = gameUI.Get();
  ShowTutorialPopup(ui, false);
  ApplicationController* app = App();
  // The flag is tested so that the file is written only when the tutorial is closed for the first
  // time.
  if (app && !app->GetPersistentData().IsGameTutorialSeen()) {
    app->GetPersistentData().SetGameTutorialSeen();
    app->Save();
  }
  SetSkipShown(ui, true);
  StartSplineMovement();
}

// Connected for the whole life of the state, so closing the popup leaves the state whether the
// intro or the help button opened it.
void FSMGame_Tutorial::OnTutorialCloseButtonPressed() {
  ShowTutorialPopup(gameUI.Get(), false);
  Pause(false);
  TriggerDefaultTransition();
}

void FSMGame_Tutorial::OnInfoButtonPressed() {
  Pause(true);
  ShowTutorialPopup(gameUI.Get(), true);
}

void FSMGame_Tutorial::OnQuitPopupConfirmed() { SetTrigger(FSM_Triggers::MENU); }

void FSMGame_Tutorial::StartSplineMovement() {
  if (GameManager* manager = Manager())
    if (SplineController* driver = manager->GetSplineController()) driver->StartMovement();
}

void FSMGame_Tutorial::StopSplineMovement() {
  if (GameManager* manager = Manager())
    if (SplineController* driver = manager->GetSplineController()) driver->StopMovement();
}

void FSMGame_Tutorial::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_active = false;
  ActivateEvents(false);
  GameUI* ui = gameUI.Get();
  // Button listeners are removed by id, unlike the connections above; -1 means entry found no skip
  // button. The reset below keeps an old id from being used on a later exit.
  if (ui && ui->GetSkipButton() && m_skipListener >= 0) ui->GetSkipButton()->onClick.RemoveListener(m_skipListener);
  m_skipListener = -1;
  SetSkipShown(ui, false);
}

// ---- objective card ----

void FSMGame_AnimalCard::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  Pause(true);
  GameUI* ui = ViewOf(gameUI);
  // The card's help and quit handlers below need their buttons: the child may leave or ask for help
  // while the card shows, not only once it has gone.
  SetButtonsShown(ui, true);
  // Must be resolved before ActivateEvents(), which reaches onSheetPanelClosed through this
  // reference; that signal is what moves the flow on.
  if (!animalCardListUI && ui) animalCardListUI = engine::Ref<AnimalCardListUI>(ui->GetAnimalCardListUI());
  ApplicationController* app = App();
  if (AnimalCardListUI* cards = animalCardListUI.Get(); cards && app) {
    cards->InitBoard(app->GetLevelTable(), app->GetAnimalTable());
    ShowObjective();
    // Runs as a coroutine on the card list, so entry carries on without waiting for it.
    cards->StartCoroutine(cards->HideObjectiveTask());
  }
  ActivateEvents(true);
}

void FSMGame_AnimalCard::ShowObjective() {
  AnimalCardListUI* cards = animalCardListUI.Get();
  ApplicationController* app = App();
  GameManager* manager = Manager();
  if (!cards || !app) return;
  // The round's own parameters come first. The application's value, which GameManager::InitLevel
  // copies from the same npcTarget, is the fallback without a manager.
  const EAnimalType target = manager ? manager->GetLevelParameters().npcTarget : app->GetCurrentAnimalType();
  if (AnimalCardUI* popup = cards->CurrAnimalPopup()) {
    popup->Set(app->GetAnimalTable().GetAnimalData(target));
    popup->Show();
  }
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) audio->PlayAndDestroySFX(Clip::NEW_TARGET);
  cards->ShowNPCCardBoard();
  cards->SetCurrentTarget(target);
  cards->SetupBoard(app->GetLevelTable(), app->GetAnimalTable());
}

void FSMGame_AnimalCard::ActivateEvents(bool flag) {
  // Old connections go in both cases, so enabling twice does not double the handlers.
  m_events.clear();
  if (!flag) return;
  GameUI* ui = gameUI.Get();
  if (ui) {
    m_events.push_back(ui->onInfoButtonPressed.ConnectScoped([this] { OnInfoButtonPressed(); }));
    if (StudioKit::Safari::Popup* popup = ui->GetTutorialPopup())
      m_events.push_back(popup->onCloseButtonPressed.ConnectScoped([this] { OnTutorialCloseButtonPressed(); }));
    m_events.push_back(ui->onQuitPopupConfirmed.ConnectScoped([this] { OnQuitPopupConfirmed(); }));
  }
  if (AnimalCardListUI* cards = animalCardListUI.Get())
    m_events.push_back(cards->onSheetPanelClosed.ConnectScoped([this] { OnSheetPanelClicked(); }));
}

// Lifts the pause taken on entry, which sets the spline movement going again, and then proceeds.
void FSMGame_AnimalCard::OnSheetPanelClicked() {
  Pause(false);
  TriggerDefaultTransition();
}

void FSMGame_AnimalCard::OnInfoButtonPressed() {
  Pause(true);
  ShowTutorialPopup(gameUI.Get(), true);
}

// Unlike in the tutorial state, closing the help popup triggers no transition; the card remains
// the current state until its sheet closes or quitting is confirmed.
void FSMGame_AnimalCard::OnTutorialCloseButtonPressed() {
  ShowTutorialPopup(gameUI.Get(), false);
  Pause(false);
}

void FSMGame_AnimalCard::OnQuitPopupConfirmed() { SetTrigger(FSM_Triggers::MENU); }

void FSMGame_AnimalCard::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) { ActivateEvents(false); }

}  // namespace Tessant::PellowMiniSafari
