#pragma once
// Letter-box bars: shown with the animator bool "Active"; hiding waits until the animator has reached the
// state "HiddenBars" before switching the bars off. A component singleton kept across scene loads, built
// from "Templates/HorizontalBars".

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace vta {

class VTHorizontalBars : public ComponentSingleton<VTHorizontalBars> {
 public:
  static constexpr TemplateAttribute Template{"Templates/HorizontalBars"};

  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::SceneObject> m_Root;

  static int Active();
  // Bars on, "Active" true; a pending close is stopped.
  void Show();
  // "Active" false; the bars go off once the animator is in "HiddenBars".
  void Hide();

 private:
  engine::Routine CloseRoutine();
  engine::TaskHandle m_CloseTask;
};

}  // namespace vta
