#pragma once
// The click tip: a pointing hand placed over a button or a 3D object, with a speech bubble that shows a
// localized key while its recorded voice (or text-to-speech) plays. Tapping the hand runs the tip's action
// once and removes the tip. A component singleton kept across scene loads, built from "Templates/VTClicktip".
//
// While shown, the tip's object hangs under the target's canvas; closing takes it off again (and back to the
// objects that survive scene loads).

#include <functional>
#include <string>

#include "appbase/dialogs/Guide.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace vta {

class VTClicktip : public ComponentSingleton<VTClicktip>, public IGuide {
 public:
  bool IsGuiding() const override;
  static constexpr TemplateAttribute Template{"Templates/VTClicktip"};

  // Set in the template.
  engine::Ref<engine::Button> m_HandButton;
  engine::Ref<engine::Text> m_MessageText;
  engine::Ref<engine::Animator> m_MessageBoxAnimator;

  // Seconds the bubble stays after the voice has ended.
  static constexpr float kBubbleHoldSeconds = 4.0f;

  // Animator hash of "Hidden".
  static int Hidden();

  // Shows the tip over `target` (a UI rectangle, or any transform of a 3D object) on `targetCanvas`.
  // Ignored while a tip is shown, or when the canvas or the target is missing.
  void Show(engine::Canvas* targetCanvas, engine::Transform* target, std::function<void()> callback,
            const std::string& messageKey, float voiceDurationFallback);
  // Removes the tip.
  void Close();
  bool IsActive() const { return m_IsActive; }

  void Initialize() override;

  // Layout rectangles of the hand and of the tip (found on first use).
  engine::RectTransform* HandRT();
  engine::RectTransform* RootRT();

 private:
  void OnHandClicked();
  void PlaceTip(engine::Canvas& canvas, engine::Transform& target);
  void ShowBubble(const std::string& key);
  void HideBubble();
  engine::Routine TipRoutine(std::string key, float voiceDurationFallback);
  engine::Routine PlayVoice(std::string key, float vDuration, float vMinTime);

  engine::Ref<engine::RectTransform> m_HandRT;
  engine::Ref<engine::RectTransform> m_RootRT;
  bool m_IsActive = false;
  bool m_CanClick = false;
  std::function<void()> m_CallbackMethod;
};

}  // namespace vta
