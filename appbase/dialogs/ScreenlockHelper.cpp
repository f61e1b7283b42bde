/*
 * One flag guards both Show and Hide, so a repeated call does not touch the animator. Calls are
 * not counted: a single Hide ends the lock however many times Show was called.
 */
#include "appbase/dialogs/ScreenlockHelper.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace vta {
namespace {
int ActiveHash() {
  static const int hash = engine::Animator::StringToHash("Active");
  return hash;
}
}  // namespace

void ScreenlockHelper::Show() {
  if (m_Active) return;
  m_Active = true;
  if (m_Animator) {
    m_Animator->Object().SetActive(true);
    m_Animator->SetBool(ActiveHash(), true);
  }
}

void ScreenlockHelper::Hide() {
  if (!m_Active) return;
  m_Active = false;
  if (m_Animator) m_Animator->SetBool(ActiveHash(), false);
}

bool ScreenlockHelper::Active() {
  // Asked first because Instance() may build the lock from its template.
  if (!HasInstance()) return false;
  ScreenlockHelper* lock = Instance();
  return lock && lock->m_Active;
}

}  // namespace vta
