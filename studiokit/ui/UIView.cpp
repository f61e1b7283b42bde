/*
 * Ties a scene's view to the active ViewHost: a coroutine waits until a host exists, makes this
 * the current view and then lets the view finish its set-up.
 */
#include "studiokit/ui/UIView.h"

#include "studiokit/app/ViewHost.h"

namespace Tessant::StudioKit {

void UIView::Start() {
  ExtendStart();
  StartCoroutine(Register());
}

engine::Routine UIView::Register() {
  while (!ViewHost::Active()) co_yield nullptr;
  ViewHost::Active()->SetCurrentView(this);
  InitAfterRegistration();
}

void UIView::OnDestroy() {
  if (ViewHost* host = ViewHost::Active()) host->ForgetView(this);
  ExtendOnDestroy();
}

void Music::UIView::SetTutorialEnabled(bool enabled) {
  ViewTutorial* tour = GetTutorial();
  if (!tour) return;
  // Disabling leaves the arrow object as it is; only the locks are told.
  if (enabled)
    if (engine::SceneObject* arrow = tour->GetArrowObject()) arrow->SetActive(true);
  tour->SetLockEnabled(enabled);
}

void Music::UIView::SetLockEnabled(bool enabled) {
  if (ViewTutorial* tour = GetTutorial()) tour->SetLockEnabled(enabled);
}

}  // namespace Tessant::StudioKit
