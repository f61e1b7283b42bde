#pragma once
// The adult gate in front of every adult-only action. It shows three numbers written as words in the
// current language; the adult must switch on the three number buttons that carry those digits. A
// component singleton that does not survive scene loads and destroys its own object each time it closes, so
// every showing after a close is a fresh instance from "Templates/ParentGate".

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/events/UIEvent.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
class RectTransform;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine

namespace vta {

class ParentGate;

// One number button of the gate (a toggle control).
class ParentGateButton : public engine::Component {
 public:
  // The on and off look.
  engine::Ref<engine::SceneObject> ImageOn;
  engine::Ref<engine::SceneObject> ImageOff;
  // The digit the button stands for.
  int Number = 0;
  // Raised on each change of the toggle the gate did not make itself; bound to ParentGate::SetNumber.
  engine::UIEvent<> OnToggle;

  bool IsOn() const;
  // Switches the toggle off without raising OnToggle.
  void Reset();

  void OnEnable() override;

  // The toggle on the same object, found on first enable.
  engine::Ref<engine::Toggle> m_TButton;
  // True while the gate switches the button off.
  bool m_Reset = false;

 private:
  void OnValueChanged(bool on);
};

class ParentGate : public ComponentSingleton<ParentGate> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ParentGate"};
  bool m_PersistOnLoad() const override { return false; }

  // Set in the template.
  engine::Ref<engine::SceneObject> m_Root;        // the panel; active while the gate is shown
  engine::Ref<engine::RectTransform> m_GateRect;  // shakes after a wrong answer
  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::Text> m_SubTitleText;
  engine::Ref<engine::Animator> m_GateAnimator;  // bool "Hidden"; hidden state "Parental_control_Hidden"
  std::vector<engine::Ref<engine::Text>> m_NumberFields;  // three; each shows one drawn number as a word
  engine::Ref<engine::SceneObject> m_MessageContainer;
  engine::Ref<engine::Text> m_Message;
  float m_WrongShakeDuration = 1.0f;
  float m_WrongShakeStrength = 20.0f;

  // Set by each showing; may be empty.
  std::function<void()> m_OnSuccess;
  std::function<void()> m_OnCanceled;
  // The three drawn numbers, in drawing order.
  std::vector<int> m_GeneratedNumbers;
  // The buttons switched on, in the order they were switched on.
  std::vector<engine::Ref<ParentGateButton>> m_EnteredNumbers;
  // Result of the last check.
  bool m_IsValid = false;

  // Animator hash of "Parental_control_Hidden".
  static int S_HiddenState();

  // Shows the gate; `onCanceled` and `messageKey` may be empty. A second showing while the gate is shown
  // replaces the callbacks, the message and the numbers.
  void ShowGate(std::function<void()> onSuccess, std::function<void()> onCanceled = {},
                const std::string& messageKey = {});
  // A gate instance exists and its panel is active.
  static bool Active();
  // Called by each number button when it is switched on or off.
  void SetNumber(ParentGateButton* button);
  // Bound to the gate's cancel button: closes without success.
  void Cancel();
  // Reports a check the caller has already passed: hides the gate and runs the success callback at once,
  // without waiting for the hide animation.
  void Succeed();

  // The key's text of a number from 0 to 9 in the current language; "" for any other number.
  static std::string NumberString(int number);

  // A close has begun; taps and further closes are ignored.
  bool Closing() const { return m_Closing; }

  void Start() override;

 private:
  void GenNumbers();
  void Validate();
  engine::Routine Close(bool success);
  void Finish(bool success);

  bool m_Closing = false;
};

}  // namespace vta
