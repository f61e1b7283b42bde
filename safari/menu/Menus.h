/*
 * The view's Select methods written out here only fire signals, so the view itself never decides
 * where the flow goes. The menu states do that: MenuStateBase connects handlers to the view and
 * passes four of the choices to virtual methods that FSM_MainMenu and FSM_MenuAnimals each answer
 * in their own way. The view also carries what has to outlast a single state, such as the intro
 * flag. The two intro states build on FSM_PlayableAnimation instead and share nothing with the
 * menu handlers.
 */
#pragma once
// The menu scene, where the child chooses to play in 3D, in AR (behind the camera permission and, the
// first time, the QR gate), to open the encyclopedia or to leave; and the drive's intro cinematic.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/flow/FSM_PlayableAnimation.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIButton.h"
#include "studiokit/ui/UIObject.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class TimelineAsset;
}

namespace Tessant::StudioKit {
class AnimationManager;
}

namespace Tessant::PellowMiniSafari {

class Animal;
class GalleryUI;
class GameUI;

class MenuUI : public StudioKit::UIView {
 public:
  engine::Ref<StudioKit::Safari::UIObject> mainPopup;
  engine::Ref<StudioKit::Safari::Popup> confirmPopup;
  engine::Ref<GalleryUI> galleryUI;
  engine::Ref<StudioKit::Safari::UIButton> exitButton;
  engine::Ref<StudioKit::Safari::Popup> cameraPermissionPopup;
  std::vector<engine::Ref<Animal>> talkingAnimals;
  engine::Signal<> onPlay3dPressed, onPlayArPressed, onGalleryPressed, onExitButtonConfirmed, onCameraPermissionPopup;
  engine::Signal<bool> onPopupShown;
  // Plain lists, unlike the signals above: adding a function gives back no Connection to drop it
  // with. An entry stays until the list itself is changed, so whatever it captures must live that
  // long or be checked when it is called.
  std::vector<std::function<void()>> onCameraPermissionAccepted, onCameraPermissionDenied;
  engine::Ref<StudioKit::AnimationManager> animationManager;
  std::shared_ptr<engine::TimelineAsset> playableAsset;
  engine::Signal<> onAnimationComplete;
  // Starts false with each new view, and the setter and getter below touch only this member.
  bool isIntroSeen = false;

  void Awake() override;
  void Update() override;

  void SelectPlay3d() { onPlay3dPressed(); }
  void SelectPlayAr() { onPlayArPressed(); }
  void SelectGallery() { onGalleryPressed(); }
  void SelectExit();
  void OnQuitPopupCanceled();
  void OnQuitPopupConfirmed() { onExitButtonConfirmed(); }
  void OnCameraPermissionPopup() { onCameraPermissionPopup(); }
  void SetIntroSeen();
  void SetIntroSeen(bool seen) { isIntroSeen = seen; }
  bool GetIntroSeen() const { return isIntroSeen; }
  void ShowMainPopup();
  void HideMainPopup();

  // These getters hand out plain pointers without ownership. An unset Ref gives null, so test the
  // result before using it.
  StudioKit::Safari::UIObject* GetMainPopup() const { return mainPopup.Get(); }
  StudioKit::Safari::Popup* GetConfirmPopup() const { return confirmPopup.Get(); }
  StudioKit::Safari::UIButton* GetExitButton() const { return exitButton.Get(); }
  StudioKit::Safari::Popup* GetCameraPermissionPopup() const { return cameraPermissionPopup.Get(); }
  GalleryUI* GetGalleryUI() const { return galleryUI.Get(); }
  const std::vector<engine::Ref<Animal>>& GetTalkingAnimals() const { return talkingAnimals; }

 private:
  engine::Routine IntroTask();
  engine::Connection m_animationDone;
};

// What the two menu states share: the handlers on the menu view.
class MenuStateBase : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<MenuUI> ui;

  // Neither menu state overrides this, so both leave through the same code; a state that adds its
  // own exit has to call this one as well.
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 protected:
  // Resets the drive's cinematic and travelled percent (in memory) and connects the handlers.
  void Enter(MenuUI* view);
  // The four pure virtuals are where the two states may differ, and a new menu state has to supply
  // them all. PlayAR and PermissionDenied are not virtual, so they run the same code in both.
  virtual void Play3D() = 0;
  virtual void PermissionAccepted() = 0;
  virtual void Encyclopedia() = 0;
  virtual void Exit() = 0;
  void PlayAR();
  void PermissionDenied();

 private:
  std::vector<engine::Connection> m_handlers;
  bool m_active = false;
  int m_visit = 0;
};

class FSM_MainMenu : public MenuStateBase {
 public:
  // Kept in this state object and not in the view, so FSM_MenuAnimals cannot see it.
  bool hasPermission = false;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 protected:
  void Play3D() override;
  void PermissionAccepted() override;
  void Encyclopedia() override;
  void Exit() override;
};

class FSM_MenuAnimals : public MenuStateBase {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 protected:
  void Play3D() override;
  void PermissionAccepted() override;
  void Encyclopedia() override;
  void Exit() override;
};

// Adds nothing to its base; it exists as a type of its own, apart from FSM_GameIntro.
class FSM_MenuIntro : public StudioKit::Safari::FSM_PlayableAnimation {};

// Takes over entry and exit from the base, unlike FSM_MenuIntro, so changes to the base's entry or
// exit reach this state only as far as its own versions call them.
class FSM_GameIntro : public StudioKit::Safari::FSM_PlayableAnimation {
 public:
  engine::Ref<GameUI> gameUI;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // The state's own play step does nothing: the timeline starts at entry.
  void PlayAnimation() override {}
  void Skip();

 private:
  int m_skipListener = -1;
  bool m_playing = false;
};

}  // namespace Tessant::PellowMiniSafari
