#pragma once
// Lifts a form above the on-screen keyboard while the focused field would be covered, and lowers it again
// once the keyboard has gone and no other field took the focus.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace vta {

class InputScreenSlider : public engine::Component {
 public:
  // Share of the screen height the on-screen keyboard is taken to cover.
  static constexpr float kKeyboardShare = 0.67f;
  // Pixels kept free below the focused field.
  static constexpr float kFieldMargin = 15.0f;

  engine::Ref<engine::SceneObject> m_LastSelected;  // the input control that had the focus
  float m_LastHeight = 0;                            // the keyboard height last acted on
  engine::Ref<engine::RectTransform> m_LastSelectedRT;
  engine::Ref<engine::Canvas> m_CurrentCanvas;
  engine::Ref<engine::RectTransform> m_Root;  // the form that moves
  engine::Vector2 m_OriginalPos;              // the form's anchored position when enabled
  bool m_Reset = false;                       // a lift is in effect

  // Starts lifting `root`, a form on `canvas`.
  void Enable(engine::RectTransform* root, engine::Canvas* canvas);
  // Stops, when `canvas` is the one the slider was enabled for.
  void Disable(engine::Canvas* canvas);
  // The keyboard's height in screen pixels.
  static float GetKeyboardHeight();

  void LateUpdate() override;

 private:
  engine::Routine ReturnRoutine();
};

}  // namespace vta
