/*
 * Turns taps on the outer screens into signals and lets states driven by the animator react to
 * them. View_Home, View_Map and View_Unlock hold references to their scene objects and raise
 * signals from small methods, leaving the decision about what follows to the listener. The paired
 * state derives from ScreenState, keeps a reference to its view and a list of connections, and
 * overrides ExtendExit for its own teardown. The splash and reset states sit directly on FSM_Base
 * and hold neither.
 */
#pragma once
// The module's screens outside the game: the splash that opens the flow, the home (play, daily scan,
// album, close, the welcome stars, the volume hint, the hidden developer panel), the map of the eight
// characters, the unlock screen that celebrates a new character, and the reset.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "musicgame/app/Types.h"
#include "musicgame/flow/ScreenState.h"
#include "musicgame/reskin/InstrumentScreens.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace Tessant::Gnombles {

// Named here without a definition, which is enough for references and returned pointers. A source
// file that calls into one of these classes has to include its header.
class ReskinnableUnlockableGnomble;
class ReskinnableUnlockableInstrument;
class ScoreVisualizer;
class StarPanel;

class State_Splash : public StudioKit::Music::FSM_Base {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

// Adds no members to UIView. The separate type still matters, because a dynamic_cast on the
// current view, as State_Game_Performance does for its own screen, can tell this screen from the
// others.
class View_Reset : public StudioKit::Music::UIView {};

class State_Reset : public StudioKit::Music::FSM_Base {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class View_Home : public StudioKit::Music::UIView {
 public:
  // None of these signals carries data, so a listener learns only that the button was used and has
  // to fetch the rest itself.
  engine::Signal<> OnCloseSelected, OnPlaySelected, OnScanSelected, OnAlbumSelected, OnDevTools, OnDebugReset,
      OnDebugTutorial, OnDebugUnlock;

  // References into the scene, where Get() gives a plain pointer. The getters below pass that
  // pointer on untested, so a caller has to check for null before using it.
  engine::Ref<ScoreVisualizer> scoreVisualizer;
  engine::Ref<engine::Image> playButtonImage, scanButtonImage, albumButtonImage, highlightPlayImage;
  engine::Ref<StudioKit::Music::UIObject> popupPanel;
  engine::Ref<StudioKit::Music::UIPopup> scanErrorPopup, cameraErrorPopup, quitPopup, volumePopup;
  engine::Ref<engine::Image> scanLock;
  engine::Ref<StarPanel> starPanel;
  engine::Ref<engine::SceneObject> devToolsPanel;

  // The play, scan and album buttons take touches only where their pixels are half opaque or more.
  void ExtendStart() override;

  // The Select methods only forward: each raises one signal and changes nothing in the view
  // itself.
  void SelectPlay() { OnPlaySelected(); }
  void SelectScan() { OnScanSelected(); }
  void SelectAlbum() { OnAlbumSelected(); }
  void SelectClose() { OnCloseSelected(); }
  void SelectDevTools() { OnDevTools(); }
  void SelectReset() { OnDebugReset(); }
  void SelectTutorial() { OnDebugTutorial(); }
  void SelectUnlock() { OnDebugUnlock(); }
  void SetPlayHighlight(bool enabled);
  void ShowDevTools();
  void HideDevTools();

  ScoreVisualizer* GetScoreVisualizer() const { return scoreVisualizer.Get(); }
  StudioKit::Music::UIObject* GetPopupPanel() const { return popupPanel.Get(); }
  StudioKit::Music::UIPopup* GetScanErrorPopup() const { return scanErrorPopup.Get(); }
  StudioKit::Music::UIPopup* GetCameraErrorPopup() const { return cameraErrorPopup.Get(); }
  StudioKit::Music::UIPopup* GetQuitPopup() const { return quitPopup.Get(); }
  StudioKit::Music::UIPopup* GetVolumePopup() const { return volumePopup.Get(); }
  engine::Image* GetScanLock() const { return scanLock.Get(); }
  StarPanel* GetStarPanel() const { return starPanel.Get(); }
};

class State_Home : public ScreenState {
 public:
  // Taps on the hidden spot that open the developer panel.
  static constexpr int DevToolsTaps = 10;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void AfterVolumeHint();
  int Taps() const { return tap; }

 protected:
  void ExtendExit() override;

 private:
  void OnScan();
  void Popup(StudioKit::Music::UIPopup* popup);

  engine::Ref<View_Home> viewHome;
  int tap = 0;
  // Keeps the subscriptions together so that they can be dropped at once. A callback that captures
  // the state must be disconnected before the state goes away.
  std::vector<engine::Connection> m_events;
};

class View_Map : public StudioKit::Music::UIView {
 public:
  // OnGnombleSelected has no argument, so the chosen character has to reach the listener by
  // another route than the signal.
  engine::Signal<> OnHomeSelected, OnGnombleSelected, OnClosePopupSelected, OnScanSelected, OnStarSelected;

  engine::Ref<engine::Image> highlightMapImage;
  engine::Ref<engine::Animator> iconAnimator;
  engine::Ref<engine::SceneObject> unlockCanvas;
  engine::Ref<StudioKit::Music::UIObject> popupPanel;
  engine::Ref<StudioKit::Music::UIPopup> cameraErrorPopup;
  engine::Ref<engine::AudioSource> audioTapButton;

  void SelectHome();
  void SelectGnombleButton();
  void SelectScan() { OnScanSelected(); }
  void SelectStar() { OnStarSelected(); }
  void SelectClosePopup() { OnClosePopupSelected(); }
  void SelectTovrin();
  void SelectParsko();
  void SelectZandel();
  void SelectOrbisk();
  void SelectWenlo();
  void SelectElgarod();
  void SelectLumiva();
  void SelectIsmira();
  void SetUnlockCanvasEnabled(bool enabled);
  void SetMapHighlight(bool enabled);
  void EnableBounce();

  engine::SceneObject* GetUnlockCanvas() const { return unlockCanvas.Get(); }
  StudioKit::Music::UIObject* GetPopupPanel() const { return popupPanel.Get(); }
  StudioKit::Music::UIPopup* GetCameraErrorPopup() const { return cameraErrorPopup.Get(); }

 private:
  // Takes the InstrumentType that tells the eight characters apart, while the public methods named
  // after them take no parameter.
  void Select(InstrumentType instrument);
  void Tap();
};

class State_Map : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 protected:
  void ExtendExit() override;

 private:
  void OnScan();
  engine::Ref<View_Map> viewMap;
  std::vector<engine::Connection> m_events;
};

// Besides being a view, the class implements UnlockScreen, so code that knows just that interface
// can use it without depending on the scene objects listed here.
class View_Unlock : public StudioKit::Music::UIView, public UnlockScreen {
 public:
  // The signal onSkipButtonClick and the method OnSkipButtonClick that raises it differ only in
  // the case of the first letter; a listener connects to the signal.
  engine::Signal<> onSkipButtonClick, OnUnlockAnimationEnd, OnUnlockCompleted, OnTapToContinue;

  engine::Ref<engine::Button> skipButton;
  engine::Ref<ReskinnableUnlockableGnomble> unlockedGnomble;
  engine::Ref<ReskinnableUnlockableInstrument> unlockedInstrument;
  engine::Ref<engine::SceneObject> footerPopup;
  engine::Ref<engine::Text> playInstrumentText;
  engine::Ref<engine::SceneObject> gnombleBanner;
  engine::Ref<engine::Text> gnombleText;
  // Two separate roots, each with its own setter below, so the star and scan variants of the
  // unlock can be switched independently.
  engine::Ref<engine::SceneObject> unlockWithScanRoot, unlockWithStarsRoot;
  std::vector<engine::Ref<engine::ParticleSystem>> unlockWithStarsPs;
  engine::Ref<engine::AudioSource> audioTapButton;
  // Shown when the character could not be saved; confirming leads back to the map.
  engine::Ref<StudioKit::Music::UIPopup> saveErrorPopup;

  void ExtendStart() override;
  void OnSkipButtonClick() { onSkipButtonClick(); }
  void UnlockAnimationEnd();
  void UnlockCompleted() override { OnUnlockCompleted(); }
  void TapToContinue() { OnTapToContinue(); }
  void GnombleUnlockedWithStars();
  void UnlockGraphics();
  void SetUnlockedGnombleEnabled(bool enabled);
  void SetUnlockedInstrumentEnabled(bool enabled);
  void SetUnlockWithStarsEnabled(bool enabled);
  void SetUnlockWithScanEnabled(bool enabled);
  void SetPlayTextEnabled(bool enabled);
  // The character's text, and its banner scaled to 1 or 0 over half a second with a spring.
  void SetGnombleTextEnabled(bool enabled);
  void SetText(const std::string& text) override;
  engine::Button* GetSkipButton() const { return skipButton.Get(); }
};

class State_Unlock : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 protected:
  void ExtendExit() override;

 private:
  void OnAnimationEnd();
  void OnCompleted();
  engine::Ref<View_Unlock> viewUnlock;
  std::vector<engine::Connection> m_events;
};

}  // namespace Tessant::Gnombles
