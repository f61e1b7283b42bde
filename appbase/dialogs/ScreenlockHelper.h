#pragma once
// The screen lock: blocks input while a service request runs (login, registration, QR validation, surprise
// purchase). A component singleton that does not survive scene loads, built from "Templates/ScreenLock".
// Its animator's bool "Active" shows and hides the blocker.

#include "engine/core/Ref.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
}

namespace vta {

class ScreenlockHelper : public ComponentSingleton<ScreenlockHelper> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ScreenLock"};
  bool m_PersistOnLoad() const override { return false; }

  // Set in the template.
  engine::Ref<engine::Animator> m_Animator;

  // Unless active: the animator's object on and "Active" true.
  void Show();
  // If active: "Active" false (the animation hides the blocker).
  void Hide();
  // An instance exists and is active; never creates one.
  static bool Active();
  bool IsActive() const { return m_Active; }

 private:
  bool m_Active = false;
};

}  // namespace vta
