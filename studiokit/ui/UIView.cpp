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

}  // namespace Tessant::StudioKit
