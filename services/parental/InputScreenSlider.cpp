/*
 * Polls the keyboard and the focused control once a frame and starts a lift only when the control
 * or the height has changed. Enable records the resting position that both the measuring and the
 * way back rely on. LateUpdate writes m_LastSelected, and ReturnRoutine reads it after its wait to
 * see whether another field took over.
 */
#include "services/parental/InputScreenSlider.h"

#include "engine/anim/Tween.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/input/TouchScreenKeyboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"

namespace vta {

void InputScreenSlider::Enable(engine::RectTransform* root, engine::Canvas* canvas) {
  m_CurrentCanvas = canvas;
  m_Root = root;
  if (root) m_OriginalPos = root->AnchoredPosition();
  SetEnabled(true);
}

void InputScreenSlider::Disable(engine::Canvas* canvas) {
  // A call for another canvas is ignored, so a screen that closes late cannot stop a slider
  // already enabled for the next one.
  if (canvas == m_CurrentCanvas.Get()) SetEnabled(false);
}

float InputScreenSlider::GetKeyboardHeight() {
  return static_cast<float>(engine::Screen::Height()) * kKeyboardShare;
}

void InputScreenSlider::LateUpdate() {
  const bool keyboard = engine::TouchScreenKeyboard::Visible();
  engine::EventSystem* events = engine::EventSystem::Current();
  if (keyboard && events) {
    const float height = GetKeyboardHeight();
    m_Reset = true;
    engine::SceneObject* selected = events->CurrentSelectedGameObject();
    // Without this test the tween would start anew on each frame the keyboard is up.
    if (height <= 0 || (selected == m_LastSelected.Get() && height == m_LastHeight)) return;
    m_LastHeight = height;
    m_LastSelected = selected;
    if (!selected || !m_Root || !m_CurrentCanvas) return;
    // Puts the form back at rest before measuring, so an earlier lift does not distort the field's
    // rectangle.
    m_Root->SetAnchoredPosition(m_OriginalPos);
    m_LastSelectedRT = selected->GetComponent<engine::RectTransform>();
    if (!m_LastSelectedRT) return;
    const engine::Rect rect = LayoutRectExtension::GetScreenRect(*m_LastSelectedRT, *m_CurrentCanvas);
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    const float freeSpace = screenHeight - (rect.Center().y + kFieldMargin + rect.height / 2);
    if (height > freeSpace) {
      const float formHeight = m_Root->GetRect().height;
      // Scales the covered share of the screen to the form's height: screen 1000, keyboard 670,
      // free space 365 and form height 800 give (67 - 36.5) * 8 = 244.
      const float lift = (height / screenHeight * 100 - freeSpace / screenHeight * 100) * (formHeight / 100);
      engine::Tween::LocalMoveY(*m_Root, lift, 0.7f).SetLink(m_Root->Object());
    }
  } else if (!keyboard && m_Reset) {
    m_Reset = false;
    StartCoroutine(ReturnRoutine());
  }
}

engine::Routine InputScreenSlider::ReturnRoutine() {
  // Cleared before the wait; if LateUpdate has stored a new field by the end of it, the form stays
  // where it is.
  m_LastSelected = nullptr;
  co_yield engine::WaitForSeconds{0.5f};
  if (!m_LastSelected && m_Root)
    engine::Tween::LocalMoveY(*m_Root, m_OriginalPos.y, 0.5f).SetLink(m_Root->Object());
}

}  // namespace vta
