#pragma once
// Panels, cards and boards that are shown and hidden by the animator triggers "TriggerShow" and
// "TriggerHide" (or, without an animator, by their canvas group's opacity) and tell when the animation has
// ended. One completion callback is pending at a time: a newer one replaces it.
//
// Two variants: the photo safari's (Safari::UIObject: hidden at first, switched-on elements stay invisible
// until shown, sounds through the audio manager) and the music game's (Music::UIObject: visible at first,
// optionally hiding itself whenever it is switched on).

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
}

namespace Tessant::StudioKit {

class UIObject : public engine::Component {
 public:
  static constexpr const char* TRIGGER_SHOW_NAME = "TriggerShow";
  static constexpr const char* TRIGGER_HIDE_NAME = "TriggerHide";
  static constexpr const char* BOOL_ISVISIBLE_NAME = "IsVisible";

  engine::Canvas* GetCanvas();
  // The element's own layout rectangle, or null.
  engine::RectTransform* GetRectTransform();
  // Adds a canvas group (with a warning) when the element has none.
  engine::CanvasGroup* GetCanvasGroup();
  engine::Animator* GetAnimator();

  bool IsVisible() const { return m_isVisible; }
  // Stores the flag and mirrors it into the animator's "IsVisible" once the animator was looked up.
  void SetIsVisible(bool visible);

  virtual void Show() { Show(nullptr); }
  virtual void Show(std::function<void()> onCompleteAction);
  virtual void Hide() { Hide(nullptr); }
  virtual void Hide(std::function<void()> onCompleteAction);
  // Switches the element on and sets the trigger; a callback becomes the only pending one and restarts the
  // wait for the animation's end.
  void TriggerAnimation(const std::string& triggerName, std::function<void()> onCompleteAction);
  void TriggerAnimation(const std::string& triggerName);
  virtual void OnAnimationCompleted(const std::string& triggerName);

 protected:
  explicit UIObject(bool visibleAtStart) : m_isVisible(visibleAtStart) {}
  // Opacity 1 and taking touches, or opacity 0 and letting them through.
  void SetSeen(bool seen);

 private:
  engine::Routine WaitForAnimation(std::string triggerName);

  engine::Ref<engine::Canvas> m_canvas;
  engine::Ref<engine::CanvasGroup> m_canvasGroup;
  engine::Ref<engine::Animator> m_animator;
  bool m_animatorLookedUp = false;
  bool m_isVisible;
  engine::TaskHandle m_wait;
  std::function<void()> onAnimationComplete;
};

namespace Safari {

class UIObject : public StudioKit::UIObject {
 public:
  UIObject() : StudioKit::UIObject(false) {}
  // An element switched on stays invisible (and lets touches through) until it is shown.
  void OnEnable() override;
  // Plays the sound once through the audio manager.
  void PlaySFX(int sfxValue);
};

}  // namespace Safari

namespace Music {

class UIObject : public StudioKit::UIObject {
 public:
  UIObject() : StudioKit::UIObject(true) {}
  // Hide whenever the element is switched on while visible.
  bool hideOnEnabled = false;
  void OnEnable() override;
};

}  // namespace Music

}  // namespace Tessant::StudioKit
