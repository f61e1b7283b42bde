/*
 * Two curtains, default and surprise, share one canvas and one pair of flags. Show or ShowSurprise
 * starts a routine that raises its curtain and holds it for at least a second and until a hide is
 * asked for. Hide itself only sets m_ShouldHide, which the routine polls. m_IsShowing admits one
 * transition of either kind at a time.
 */
#include "appbase/dialogs/VTSceneTransitionHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace vta {

int VTSceneTransitionHandler::s_Loading() {
  static const int hash = engine::Animator::StringToHash("loading");
  return hash;
}

int VTSceneTransitionHandler::Active() {
  static const int hash = engine::Animator::StringToHash("Active");
  return hash;
}

void VTSceneTransitionHandler::SetCanvas(bool on) {
  if (m_Canvas) m_Canvas->SetEnabled(on);
}

void VTSceneTransitionHandler::Initialize() {
  SetCanvas(false);
  if (m_DefaultTransition) m_DefaultTransition->SetActive(false);
  if (m_SurpriseTransition) m_SurpriseTransition->SetActive(false);
}

void VTSceneTransitionHandler::Show() {
  if (m_IsShowing) return;
  // Set before the routine starts, so a second request is turned away at once.
  m_IsShowing = true;
  StartCoroutine(DefaultTransitionRoutine());
}

void VTSceneTransitionHandler::ShowSurprise() {
  if (m_IsShowing) return;
  m_IsShowing = true;
  StartCoroutine(SurpriseTransitionRoutine());
}

void VTSceneTransitionHandler::Hide() { m_ShouldHide = true; }

engine::Routine VTSceneTransitionHandler::DefaultTransitionRoutine() {
  co_yield engine::WaitForEndOfFrame{};
  // Drops a request left over from an earlier Hide(), which would close this curtain as soon as
  // the first second is over.
  m_ShouldHide = false;
  SetCanvas(true);
  if (m_DefaultTransition) m_DefaultTransition->SetActive(true);
  // The surprise routine ends with its curtain still on, so it is switched off here.
  if (m_SurpriseTransition) m_SurpriseTransition->SetActive(false);
  if (m_DefaultAnimator) m_DefaultAnimator->SetBool(s_Loading(), true);
  // Shortest showing time: a Hide() after 0.2 seconds still waits out the full second, one after 3
  // seconds takes effect then.
  co_yield engine::WaitForSeconds{1.0f};
  co_yield engine::WaitUntil{[this] { return m_ShouldHide; }};
  if (m_DefaultAnimator) m_DefaultAnimator->SetBool(s_Loading(), false);
  // Gives the closing animation a second before the canvas goes off.
  co_yield engine::WaitForSeconds{1.0f};
  SetCanvas(false);
  if (m_DefaultTransition) m_DefaultTransition->SetActive(false);
  if (m_SurpriseTransition) m_SurpriseTransition->SetActive(false);
  m_IsShowing = false;
}

engine::Routine VTSceneTransitionHandler::SurpriseTransitionRoutine() {
  co_yield engine::WaitForEndOfFrame{};
  m_ShouldHide = false;
  SetCanvas(true);
  if (m_DefaultTransition) m_DefaultTransition->SetActive(false);
  if (m_SurpriseTransition) m_SurpriseTransition->SetActive(true);
  if (m_SurpriseAnimator) m_SurpriseAnimator->SetBool(Active(), true);
  co_yield engine::WaitForSeconds{1.0f};
  co_yield engine::WaitUntil{[this] { return m_ShouldHide; }};
  // No closing wait follows, so a new transition may start while this curtain is still moving.
  if (m_SurpriseAnimator) m_SurpriseAnimator->SetBool(Active(), false);
  // The canvas and the surprise curtain stay on; the animation closes the curtain.
  m_IsShowing = false;
}

}  // namespace vta
