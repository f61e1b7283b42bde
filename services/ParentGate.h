#pragma once
// The adult gate in front of every adult-only action. A component singleton that does not survive scene
// loads and destroys its own object each time it closes, so every showing after a close is a fresh
// instance from "Templates/ParentGate".
//
// FIXME: this is the part of the gate that its callers rely on (show with callbacks, Active, cancel, the
// close that reports success); drawing the three number words and checking the number buttons is still to
// come. Until then a passed check is reported through Succeed().

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class SceneObject;
}

namespace vta {

class ParentGate : public ComponentSingleton<ParentGate> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ParentGate"};
  bool m_PersistOnLoad() const override { return false; }

  // The gate's panel; active while the gate is shown (set in the template).
  engine::Ref<engine::SceneObject> m_Root;

  // Shows the gate; `onCanceled` and `messageKey` may be empty.
  void ShowGate(std::function<void()> onSuccess, std::function<void()> onCanceled = {}, const std::string& messageKey = {});
  // A gate instance exists and its panel is active.
  static bool Active();
  // Bound to the gate's cancel button: closes without success.
  void Cancel();
  // The adult answered correctly: closes with success.
  void Succeed();

  const std::string& MessageKey() const { return m_MessageKey; }
  void Initialize() override;

 private:
  void Close(bool success);

  std::function<void()> m_OnSuccess;
  std::function<void()> m_OnCanceled;
  std::string m_MessageKey;
  bool m_Closing = false;
};

}  // namespace vta
