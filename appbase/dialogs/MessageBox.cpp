/*
 * Carries one message from request to fade-out. ShowMessage prepares the cancel button and the
 * scale, then Show stores the callbacks and starts darkening the panel; Apply or Cancel runs the
 * matching callback and starts the fade back. Active ties these together: Show sets it, the end of
 * a closing fade clears it, and while it is set LateUpdate refits the box.
 */
#include "appbase/dialogs/MessageBox.h"

#include <algorithm>

#include "appbase/localization/TextElementExt.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vta {

int MessageBox::s_Hidden() {
  static const int hash = engine::Animator::StringToHash("Hidden");
  return hash;
}

void MessageBox::SetHidden(bool hidden) {
  if (m_BoxAnimator) m_BoxAnimator->SetBool(s_Hidden(), hidden);
  if (m_ContentAnimator) m_ContentAnimator->SetBool(s_Hidden(), hidden);
}

void MessageBox::SetPanelAlpha(float a) {
  if (m_BlockPanel) m_BlockPanel->color.a = a;
}

void MessageBox::Start() {
  // Show may have run before Start; switching the object off then would hide the message just
  // shown.
  if (Active) return;
  Object().SetActive(false);
  SetHidden(true);
}

void MessageBox::ShowMessage(const std::string& msg, Callback callback, Callback cancelCallback, float scale) {
  // Checked here as well as in Show, so that a dropped request does not change the button or scale
  // of the message on screen.
  if (Active) return;
  if (m_CancelButton) m_CancelButton->SetActive(static_cast<bool>(cancelCallback));
  m_AskedScale = scale;
  FitTheScreen();
  Show(msg, std::move(callback), std::move(cancelCallback));
}

void MessageBox::LateUpdate() {
  if (Active) FitTheScreen();
}

void MessageBox::FitTheScreen() {
  if (!m_Root) return;
  float scale = m_AskedScale;
  auto* box = dynamic_cast<engine::RectTransform*>(m_Root.Get());
  const float factor = m_Canvas ? m_Canvas->ScaleFactor() : 1.0f;
  if (box && factor > 0 && box->GetRect().width > 0 && box->GetRect().height > 0) {
    // A margin of 3% of the screen on each side.
    const float width = static_cast<float>(engine::Screen::Width()) * 0.94f / (box->GetRect().width * factor);
    const float height = static_cast<float>(engine::Screen::Height()) * 0.94f / (box->GetRect().height * factor);
    // With a screen 1000 wide, a canvas factor of 2 and a box 500 wide, the width limit is 940 /
    // 1000 = 0.94, so an asked 1.3 becomes at most 0.94.
    scale = std::min({scale, width, height});
  }
  if (m_Root->LocalScale().x != scale) m_Root->SetLocalScale({scale, scale, 1});
}

void MessageBox::Show(const std::string& msg, Callback callback, Callback cancelCallback) {
  if (Active) return;
  if (m_Canvas) m_Canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  Active = true;
  TextElementExt::SetLocalizedText(m_TextMessage.Get(), msg, false);
  // Comes before StartFade; Apply and Cancel likewise start a fade only on an active object.
  Object().SetActive(true);
  if (m_BlockPanel) m_BlockPanel->Object().SetActive(true);
  StartFade(m_AlfaStep, 0, false);
  SetHidden(false);
  if (!m_ApplyCallback) m_ApplyCallback.emplace();
  if (!m_CancelCallback) m_CancelCallback.emplace();
  // Cancel leaves the lists in place, so they are emptied here and only this message's callbacks
  // can run.
  m_ApplyCallback->clear();
  m_CancelCallback->clear();
  if (callback) m_ApplyCallback->push_back(std::move(callback));
  if (cancelCallback) m_CancelCallback->push_back(std::move(cancelCallback));
  if (m_TextMessage) m_TextMessage->Object().SetActive(true);
}

void MessageBox::Apply() {
  if (m_ApplyCallback) {
    // Moved to a local list first, so a callback that calls Apply again finds nothing left to run.
    // Active is still true at this point, so a new message asked for by a callback is dropped.
    EventList run = std::move(*m_ApplyCallback);
    m_ApplyCallback->clear();
    for (auto& cb : run)
      if (cb) cb();
  }
  SetHidden(true);
  if (Object().ActiveInHierarchy()) StartFade(-m_AlfaStep, 50, true);
  m_ApplyCallback.reset();
  m_CancelCallback.reset();
}

void MessageBox::Cancel() {
  if (m_ApplyCallback) m_ApplyCallback->clear();
  SetHidden(true);
  if (Object().ActiveInHierarchy()) StartFade(-m_AlfaStep, 50, true);
  if (m_CancelCallback) {
    EventList run = std::move(*m_CancelCallback);
    m_CancelCallback->clear();
    for (auto& cb : run)
      if (cb) cb();
  }
}

void MessageBox::StartFade(float step, float start, bool deactivate) {
  if (m_FadeTask.Valid()) StopCoroutine(m_FadeTask);
  m_FadeTask = StartCoroutine(Fade(step, start, deactivate));
}

// `start` is an alpha in 255ths, `step` a change per frame on the 0..1 scale. With 0.05 from 0 the
// panel goes 0.05, 0.10, 0.15, 0.20 and stops; from 50 (about 0.196) with -0.05 it passes zero on
// the fourth step. A zero step leaves the alpha alone.
engine::Routine MessageBox::Fade(float step, float start, bool deactivate) {
  if (step != 0) {
    float a = start / 255.0f;
    do {
      a += step;
      SetPanelAlpha(a);
      co_yield engine::WaitForEndOfFrame{};
    } while ((step > 0 && a < 0.196f) || (step < 0 && a > 0));
  }
  if (deactivate) {
    if (m_BlockPanel) m_BlockPanel->Object().SetActive(false);
    Active = false;
  }
}

}  // namespace vta
