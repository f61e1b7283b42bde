#pragma once
// The transition curtain: covers the screen while the navigator changes scenes and while the host's loading
// indicator is on. A default look (animator bool "loading") and a surprise look (animator bool "Active").
// A component singleton kept across scene loads, built from "Templates/Transition Handler". A curtain stays
// up at least 1 s; after Hide the default curtain takes 1 s more to close.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
class Canvas;
class SceneObject;
}  // namespace engine

namespace vta {

class VTSceneTransitionHandler : public ComponentSingleton<VTSceneTransitionHandler> {
 public:
  static constexpr TemplateAttribute Template{"Templates/Transition Handler"};

  // Set in the template.
  engine::Ref<engine::Canvas> m_Canvas;
  engine::Ref<engine::SceneObject> m_DefaultTransition;
  engine::Ref<engine::Animator> m_DefaultAnimator;
  engine::Ref<engine::SceneObject> m_SurpriseTransition;
  engine::Ref<engine::Animator> m_SurpriseAnimator;

  static int s_Loading();
  static int Active();

  // Unless a curtain is up: the default curtain.
  void Show();
  // Unless a curtain is up: the surprise curtain.
  void ShowSurprise();
  // The running curtain closes (see the tasks).
  void Hide();
  bool IsShowing() const { return m_IsShowing; }
  bool ShouldHide() const { return m_ShouldHide; }

  void Initialize() override;

 private:
  engine::Routine DefaultTransitionRoutine();
  engine::Routine SurpriseTransitionRoutine();
  void SetCanvas(bool on);

  bool m_ShouldHide = false;
  bool m_IsShowing = false;
};

}  // namespace vta
