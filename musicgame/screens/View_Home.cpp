/*
 * Leads the player from the splash through home and map to the unlocking of a character. The views
 * turn taps into signals; the states connect to them on entry, decide what follows, and drop the
 * connections on exit. Choices travel between screens in the application controller: the map
 * stores the chosen instrument and whether stars or a scan pay for the unlock, and the unlock
 * state reads the latter. Scans first ask for the camera. The unlock state saves the character
 * before it moves forward.
 */
#include "musicgame/screens/View_Home.h"
#include "studiokit/app/ModuleLog.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/app/StarEconomy.h"
#include "musicgame/flow/FSM_Trigger.h"
#include "musicgame/reskin/Reskinnable.h"
#include "musicgame/ui/StarPanel.h"
#include "studiokit/app/HostHooks.h"
#include "studiokit/fade/Faders.h"

namespace Tessant::Gnombles {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

template <class T>
void ShowComponent(const engine::Ref<T>& component, bool shown) {
  // Switches the object that owns the component, so whatever else sits on that object appears and
  // disappears with it.
  if (T* c = component.Get()) c->Object().SetActive(shown);
}

// The panel and the popup in it are separate objects and both must be shown. Either may be
// missing, in which case the other is still shown.
void ShowPopup(const engine::Ref<StudioKit::Music::UIObject>& panel, StudioKit::Music::UIPopup* popup) {
  if (StudioKit::Music::UIObject* p = panel.Get()) p->Show();
  if (popup) popup->Show();
}

// Asks the host for the camera; without the operation the camera counts as refused.
void RequestCamera(std::function<void()> granted, std::function<void()> refused) {
  // Without the host operation the refusal runs before this function returns; otherwise the host
  // holds both callbacks. Callers therefore capture a reference to their view and test it when the
  // answer comes, as the view may be gone by then.
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.RequestPermission)
    host.RequestPermission(VTExternal::RequestPermissionType::Camera, std::move(granted), std::move(refused));
  else
    refused();
}

// A spring: overshoots and settles.
float Spring(float t) {
  constexpr float kPi = 3.14159265f;
  // The clamp keeps the base of the power below from going negative, where an exponent of 2.2
  // would give NaN. The curve starts at 0 and ends exactly at 1; at 0.5 it is already about 1.05,
  // which is the overshoot.
  t = std::clamp(t, 0.0f, 1.0f);
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}

}  // namespace

// ---- splash and reset

void State_Splash::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  // Nothing is waited for here: after the base entry the flow moves straight on to home.
  FSM_Base::OnStateEnter(animator, info, layer);
  GoHome();
}

void State_Reset::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(animator, info, layer);
  // The saves go before the move to home, since home reads the saved data on entry to decide on
  // welcome stars and the tour.
  if (ApplicationController* app = ApplicationController::Instance()) app->DeleteAllSaves();
  GoHome();
}

// ---- home

void View_Home::ExtendStart() {
  // Sets how opaque a picture must be at the touched point to count as hit, so the see-through
  // corners around these buttons' shapes do not take taps meant for a neighbour.
  for (engine::Image* image : {playButtonImage.Get(), scanButtonImage.Get(), albumButtonImage.Get()})
    if (image) image->alphaHitTestMinimumThreshold = 0.5f;
}

void View_Home::SetPlayHighlight(bool enabled) { ShowComponent(highlightPlayImage, enabled); }
// The developer panel deletes saves and opens songs: a grown-up passes the parent gate first.
void View_Home::ShowDevTools() {
  // The gate's callback holds its own reference to the panel instead of the view, so it does
  // nothing if the panel is gone when the gate is passed.
  engine::Ref<engine::SceneObject> panel = devToolsPanel;
  StudioKit::BehindParentGate([panel] { Show(panel, true); });
}
void View_Home::HideDevTools() { Show(devToolsPanel, false); }

void State_Home::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  ApplicationController* app = ApplicationController::Instance();
  if (app) app->SetContinueToPlay(false);
  View_Home* view = EnterScreen<View_Home>(animator, info, layer, MusicOnEntry::FadeInIfSilent);
  viewHome = engine::Ref<View_Home>(view);
  if (!view) return;
  // The volume hint is shown once. While it is open the home buttons have no listeners yet,
  // because AfterVolumeHint makes those connections and runs only after Confirm; without a hint to
  // show it runs at once.
  if (app->GetVolumePopupSeen()) {
    AfterVolumeHint();
  } else {
    app->SetVolumePopupSeen(true);
    if (StudioKit::Music::UIPopup* popup = view->volumePopup.Get()) {
      popup->Show();
      m_events.push_back(popup->onConfirmButtonPressed.ConnectScoped([this] { AfterVolumeHint(); }));
    } else {
      AfterVolumeHint();
    }
  }
  view->SetTutorialEnabled(false);
  view->SetPlayHighlight(false);
}

// The second half of entering home, run directly or from the hint's Confirm. It settles welcome
// stars and the tour, then connects the buttons.
void State_Home::AfterVolumeHint() {
  ApplicationController* app = ApplicationController::Instance();
  View_Home* view = viewHome.Get();
  if (!app || !view) return;
  app->SetContinueToPlay(false);
  if (StudioKit::Music::UIPopup* popup = view->volumePopup.Get()) {
    popup->Hide();
    // The popup's card lies in a scrim object of its own. Hiding the card alone would leave the
    // scrim over the screen, so the parent is switched off too.
    if (engine::Transform* parent = popup->GetTransform().Parent()) parent->Object().SetActive(false);
  }

  PersistentData& data = app->GetPersistentData();
  // While the save cannot be read the welcome stars may well have been given already: none are given.
  if (!data.AlreadyOpen() && app->SaveWasRead()) {
    if (StarPanel* panel = view->starPanel.Get()) {
      // The gift equals the price of the first character, so a new player can afford one right
      // away.
      panel->SetStarsToAdd(app->GetGameParameters().firstGnombleCost);
      panel->Show();
      // The panel destroys itself through a reference, so the handler finds nothing to do if the
      // object is already gone.
      engine::Ref<StarPanel> ref(panel);
      m_events.push_back(panel->onAllStarsGained.ConnectScoped([ref] {
        if (StarPanel* p = ref.Get()) engine::Destroy(&p->Object());
      }));
    }
    // Marked and saved at once, and also when there is no star panel, so that the next start does
    // not count as a first one again.
    data.SetAlreadyOpen(true);
    app->Save();
  }
  if (data.tutorialCompleted) {
    view->SetTutorialEnabled(false);
    view->SetPlayHighlight(false);
  } else {
    view->SetPlayHighlight(true);
    view->SetTutorialEnabled(true);
    // The tour starts again, keeping what the child has earned on an earlier visit.
    app->RestartTour();
  }

  m_events.push_back(view->OnCloseSelected.ConnectScoped([this] {
    if (View_Home* v = viewHome.Get()) ShowPopup(v->popupPanel, v->quitPopup.Get());
  }));
  if (StudioKit::Music::UIPopup* quit = view->quitPopup.Get())
    m_events.push_back(quit->onConfirmButtonPressed.ConnectScoped([this] {
      // The application is ended inside the action given to Leave. That action captures nothing
      // and looks the controller up again, so it does not rely on this state.
      Leave([] {
        if (ApplicationController* a = ApplicationController::Instance()) a->Term();
      });
      FadeMusicOut();
    }));
  m_events.push_back(view->OnPlaySelected.ConnectScoped([this] {
    Leave([this] {
      StudioKit::ModuleLog::Info("TransitionPlay");
      GoMap();
    });
  }));
  m_events.push_back(view->OnAlbumSelected.ConnectScoped([this] { Leave([this] { GoAlbum(); }); }));
  m_events.push_back(view->OnScanSelected.ConnectScoped([this] { OnScan(); }));
  m_events.push_back(view->OnDevTools.ConnectScoped([this] {
    // Counts taps without a time limit. Reaching DevToolsTaps resets the counter, so opening the
    // panel again takes the full number of taps.
    if (++tap == DevToolsTaps) {
      tap = 0;
      if (View_Home* v = viewHome.Get()) v->ShowDevTools();
    }
  }));
  m_events.push_back(view->OnDebugReset.ConnectScoped([this] { GoReset(); }));
  m_events.push_back(view->OnDebugUnlock.ConnectScoped([this] {
    if (ApplicationController* a = ApplicationController::Instance()) a->UnlockAllSongs();
    if (View_Home* v = viewHome.Get()) v->HideDevTools();
  }));

  // The lock is only a sign. It takes no touch, so a tap reaches the scan button beneath it and
  // OnScan can explain the limit with a popup.
  if (StarEconomy::IsDailyScanLocked(*app))
    if (engine::Image* lock = view->scanLock.Get()) {
      lock->Object().SetActive(true);
      lock->raycastTarget = false;
    }
  // Home belongs to no character, so the choice made on an earlier map visit is cleared.
  app->SetCurrentInstrument(InstrumentType::None);
}

void State_Home::OnScan() {
  engine::Ref<View_Home> view = viewHome;
  RequestCamera(
      [this, view] {
        ApplicationController* app = ApplicationController::Instance();
        if (!app || !view) return;
        // The daily scan is requested only after the camera was granted, so a refusal never gets
        // as far as the limit. The result picks between the scan screen and the popup about the
        // limit.
        const bool allowed = StarEconomy::RequestDailyScan(*app, StarEconomy::LocalNowTicks());
        StudioKit::ModuleLog::Info("persistentData.DailyScans: " + std::to_string(app->GetPersistentData().dailyScans) +
                          " maxDailyScan: " + std::to_string(app->GetGameParameters().maxDailyScan));
        if (allowed)
          Leave([this] {
            StudioKit::ModuleLog::Info("TransitionScan");
            GoScan();
          });
        else
          ShowPopup(view->popupPanel, view->scanErrorPopup.Get());
      },
      [view] {
        if (View_Home* v = view.Get()) ShowPopup(v->popupPanel, v->cameraErrorPopup.Get());
      });
}

// Connections go before the view reference, so no signal of the view can reach a handler of a
// state that has left.
void State_Home::ExtendExit() {
  m_events.clear();
  viewHome = engine::Ref<View_Home>();
}

// ---- map

void View_Map::Tap() {
  if (engine::AudioSource* tap = audioTapButton.Get()) tap->Play();
}

void View_Map::SelectHome() {
  Tap();
  OnHomeSelected();
}

void View_Map::SelectGnombleButton() {
  Tap();
  OnGnombleSelected();
}

// The instrument is stored before the signal is raised, because the map state's handler reads it
// from the application controller at that moment. In the other order it would judge the previous
// choice.
void View_Map::Select(InstrumentType instrument) {
  if (ApplicationController* app = ApplicationController::Instance()) app->SetCurrentInstrument(instrument);
  SelectGnombleButton();
}

// These handlers tie each character on the map to its instrument. A tap on Tovrin, for example,
// stores Harmonica, and the map state then opens the songs or asks for a scan, depending on
// whether Harmonica is unlocked.
void View_Map::SelectTovrin() { Select(InstrumentType::Harmonica); }
void View_Map::SelectParsko() { Select(InstrumentType::Keytar); }
void View_Map::SelectZandel() { Select(InstrumentType::ElectricBass); }
void View_Map::SelectOrbisk() { Select(InstrumentType::Microphone); }
void View_Map::SelectWenlo() { Select(InstrumentType::AcousticGuitar); }
void View_Map::SelectElgarod() { Select(InstrumentType::TurnTable); }
void View_Map::SelectLumiva() { Select(InstrumentType::Ukulele); }
void View_Map::SelectIsmira() { Select(InstrumentType::ElectricGuitar); }
void View_Map::SetUnlockCanvasEnabled(bool enabled) { Show(unlockCanvas, enabled); }
void View_Map::SetMapHighlight(bool enabled) { ShowComponent(highlightMapImage, enabled); }

void View_Map::EnableBounce() {
  if (engine::Animator* animator = iconAnimator.Get()) animator->SetTrigger(FSM_Trigger::Forward);
}

void State_Map::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  View_Map* view = EnterScreen<View_Map>(animator, info, layer);
  viewMap = engine::Ref<View_Map>(view);
  if (!view) return;
  view->SetTutorialEnabled(false);
  view->SetMapHighlight(false);
  m_events.push_back(view->OnHomeSelected.ConnectScoped([this] { Leave([this] { GoHome(); }); }));
  m_events.push_back(view->OnClosePopupSelected.ConnectScoped([this] {
    if (View_Map* v = viewMap.Get()) v->SetUnlockCanvasEnabled(false);
  }));
  m_events.push_back(view->OnScanSelected.ConnectScoped([this] { OnScan(); }));
  m_events.push_back(view->OnStarSelected.ConnectScoped([this] {
    // Set before leaving, since the unlock screen reads it on entry to choose between its star and
    // scan layouts. OnScan sets the opposite value for the other route.
    if (ApplicationController* app = ApplicationController::Instance()) app->SetUnlockWithStars(true);
    Leave([this] { GoUnlock(); });
  }));
  m_events.push_back(view->OnGnombleSelected.ConnectScoped([this] {
    ApplicationController* app = ApplicationController::Instance();
    if (!app) return;
    // A locked character cannot be entered, so its tap starts a scan instead; an unlocked one goes
    // forward.
    if (!app->IsInstrumentUnlocked(app->CurrentInstrument()))
      OnScan();
    else
      Leave([this] { GoForward(); });
  }));
  // Starts the visit with no character chosen, so an earlier choice cannot be taken for a new one.
  if (ApplicationController* app = ApplicationController::Instance()) app->SetCurrentInstrument(InstrumentType::None);
}

void State_Map::OnScan() {
  engine::Ref<View_Map> view = viewMap;
  RequestCamera(
      [this, view] {
        if (!view) return;
        // Changed only once the camera is granted; a refusal leaves the flag as it was and shows
        // the camera popup. Unlike the scan from home, this route does not ask for a daily scan.
        if (ApplicationController* app = ApplicationController::Instance()) app->SetUnlockWithStars(false);
        Leave([this] { GoScan(); });
      },
      [view] {
        if (View_Map* v = view.Get()) ShowPopup(v->popupPanel, v->cameraErrorPopup.Get());
      });
}

// After this the state reacts to no tap until it is entered again and connects anew.
void State_Map::ExtendExit() {
  m_events.clear();
  viewMap = engine::Ref<View_Map>();
}

// ---- unlock

void View_Unlock::ExtendStart() {
  if (engine::Button* skip = skipButton.Get()) skip->onClick.AddListener([this] { OnSkipButtonClick(); });
}

// Ends the animation for the state: the signal raised here leads to OnAnimationEnd, which swaps
// the character for the instrument.
void View_Unlock::UnlockAnimationEnd() {
  if (engine::AudioSource* tap = audioTapButton.Get()) tap->Play();
  OnUnlockAnimationEnd();
}

void View_Unlock::GnombleUnlockedWithStars() {
  for (const engine::Ref<engine::ParticleSystem>& system : unlockWithStarsPs)
    if (engine::ParticleSystem* p = system.Get()) p->Play();
}

void View_Unlock::UnlockGraphics() {
  if (ReskinnableUnlockableGnomble* gnomble = unlockedGnomble.Get()) gnomble->UnlockGraphics();
}

void View_Unlock::SetUnlockedGnombleEnabled(bool enabled) {
  if (ReskinnableUnlockableGnomble* gnomble = unlockedGnomble.Get()) gnomble->SetUnlockableGnombleEnabled(enabled);
}

void View_Unlock::SetUnlockedInstrumentEnabled(bool enabled) {
  if (ReskinnableUnlockableInstrument* instrument = unlockedInstrument.Get())
    instrument->SetUnlockableInstrumentEnabled(enabled);
}

void View_Unlock::SetUnlockWithStarsEnabled(bool enabled) { Show(unlockWithStarsRoot, enabled); }
void View_Unlock::SetUnlockWithScanEnabled(bool enabled) { Show(unlockWithScanRoot, enabled); }
void View_Unlock::SetPlayTextEnabled(bool enabled) { Show(footerPopup, enabled); }

// The text switches at once while the banner behind it takes half a second to grow to full size or
// shrink to nothing, following Spring. The tween targets a fixed scale, so calling this twice with
// the same value ends at the same size.
void View_Unlock::SetGnombleTextEnabled(bool enabled) {
  ShowComponent(gnombleText, enabled);
  if (engine::SceneObject* banner = gnombleBanner.Get()) {
    const float to = enabled ? 1.0f : 0.0f;
    engine::Tween::Scale(banner->GetTransform(), engine::Vector3{to, to, to}, 0.5f).SetEase(Spring);
  }
}

void View_Unlock::SetText(const std::string& text) {
  if (engine::Text* t = playInstrumentText.Get()) t->text = text;
}

// Hides the texts, connects the signals and then picks the layout. The end of the animation and
// the tap to continue are separate steps: the first changes what is shown, the second saves and
// leaves.
void State_Unlock::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  View_Unlock* view = EnterScreen<View_Unlock>(animator, info, layer);
  viewUnlock = engine::Ref<View_Unlock>(view);
  if (!view) return;
  ApplicationController* app = ApplicationController::Instance();
  view->SetGnombleTextEnabled(false);
  view->SetPlayTextEnabled(false);
  m_events.push_back(view->OnUnlockAnimationEnd.ConnectScoped([this] { OnAnimationEnd(); }));
  m_events.push_back(view->OnUnlockCompleted.ConnectScoped([this] { OnCompleted(); }));
  m_events.push_back(view->OnTapToContinue.ConnectScoped([this] { OnCompleted(); }));
  // This popup appears when saving failed, so Confirm returns to the map, where the character is
  // still locked, instead of going forward.
  if (view->saveErrorPopup)
    m_events.push_back(view->saveErrorPopup->onConfirmButtonPressed.ConnectScoped([this] {
      Leave([this] { GoMap(); });
    }));
  // Skipping brings the screen to its end state in one go: the character's graphics are unlocked,
  // the footer is shown, and the same OnAnimationEnd runs that the finished animation would have
  // triggered.
  m_events.push_back(view->onSkipButtonClick.ConnectScoped([this] {
    View_Unlock* v = viewUnlock.Get();
    if (!v) return;
    v->SetGnombleTextEnabled(false);
    v->UnlockGraphics();
    v->SetPlayTextEnabled(true);
    OnAnimationEnd();
  }));
  // On the scan route the character is enabled only when the black overlay reports its fade-out
  // done, so its appearance is not lost behind the overlay. The star route does not enable it
  // here.
  if (StudioKit::ImageFader* black = BlackFader())
    m_events.push_back(black->OnFadeOutCompleted.ConnectScoped([this] {
      ApplicationController* a = ApplicationController::Instance();
      if (View_Unlock* v = viewUnlock.Get(); v && a && !a->UnlockWithStars()) v->SetUnlockedGnombleEnabled(true);
    }));
  // Index 0 is the first song. It is opened on entry, ahead of the character itself, which is
  // saved in OnCompleted.
  app->UnlockSong(0);
  if (app->UnlockWithStars())
    view->SetUnlockWithStarsEnabled(true);
  else
    view->SetUnlockWithScanEnabled(true);
}

// Reached by the finished animation and by the skip button. The skip button goes away because
// nothing is left to skip.
void State_Unlock::OnAnimationEnd() {
  View_Unlock* view = viewUnlock.Get();
  if (!view) return;
  view->SetUnlockedInstrumentEnabled(true);
  view->SetUnlockedGnombleEnabled(false);
  if (engine::Button* skip = view->skipButton.Get()) skip->Object().SetActive(false);
}

// Both the completed signal and the tap to continue end here. When the save fails the state stays
// on this screen, and the error popup's Confirm leads to the map.
void State_Unlock::OnCompleted() {
  ApplicationController* app = ApplicationController::Instance();
  // The character is kept before the child is led to its songs: one the save loses stays locked, and the
  // child is told rather than shown an unlock the next start would not know.
  if (app && !app->UnlockGnomble()) {
    engine::Log::Error("Gnombles: the unlocked character could not be saved; it stays locked");
    if (View_Unlock* view = viewUnlock.Get(); view && view->saveErrorPopup) view->saveErrorPopup->Show();
    return;
  }
  Leave([this] { GoForward(); });
}

// The music is set back to the main theme on the way out, whichever way the screen was left.
void State_Unlock::ExtendExit() {
  m_events.clear();
  if (StudioKit::AudioFader* music = MusicFader()) music->SetMainTheme();
  viewUnlock = engine::Ref<View_Unlock>();
}

}  // namespace Tessant::Gnombles
