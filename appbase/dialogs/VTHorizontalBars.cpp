/*
 * Show and Hide flip one animator bool, and m_CloseTask holds the pending switch-off, so no more
 * than one is waiting.
 */
#include "appbase/dialogs/VTHorizontalBars.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace vta {

int VTHorizontalBars::Active() {
  static const int hash = engine::Animator::StringToHash("Active");
  return hash;
}

void VTHorizontalBars::Show() {
  if (m_Root) m_Root->SetActive(true);
  if (m_Animator) m_Animator->SetBool(Active(), true);
  // A close left waiting by an earlier Hide could otherwise still switch off the bars just shown.
  if (m_CloseTask.Valid()) StopCoroutine(m_CloseTask);
}

void VTHorizontalBars::Hide() {
  if (m_Animator) m_Animator->SetBool(Active(), false);
  if (m_CloseTask.Valid()) StopCoroutine(m_CloseTask);
  m_CloseTask = StartCoroutine(CloseRoutine());
}

engine::Routine VTHorizontalBars::CloseRoutine() {
  co_yield engine::WaitUntil{[this] {
    // Without an animator this is true at once, so the wait still ends.
    return !m_Animator || m_Animator->GetCurrentAnimatorStateInfo(0).IsName("HiddenBars");
  }};
  if (m_Root) m_Root->SetActive(false);
}

}  // namespace vta
