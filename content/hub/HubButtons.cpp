/*
 * Gives the hub overlays their themed icon button, the path from a QR button to the camera
 * service, and a tip over the QR or map button. Scans and taps come back through callbacks,
 * because they can happen after these functions have returned. No state is kept here: whether a
 * tip was used is read from the user store, and a tap reports it through the dispatcher.
 */
#include "content/hub/HubButtons.h"

#include <memory>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/VTClicktip.h"
#include "content/hub/HubTooltips.h"
#include "content/manager/AppServiceManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/analytics/OrdrixTracker.h"
#include "services/userstore/UserStore.h"

namespace vta {

void OpenQRScanner(const std::string& screen, std::function<void()> onScanned) {
  if (Ordrix::OrdrixTracker::Initialized()) Ordrix::OrdrixTracker::TrackEvent("Button Click", screen, "QR", "");
  AppServiceManager::OpenCamService(
      [] { VTDispatcher::Instance().Dispatch(std::make_shared<VTCloseAppService>()); },
      [onScanned](const std::string&) {
        // The scanned code is dropped; the caller only learns that a scan succeeded.
        if (onScanned) onScanned();
      },
      [] {
        if (MessageBox* box = MessageBox::Instance()) box->ShowMessage("NO_CAMERA_AUTHORIZED", {}, {}, 1.3f);
      });
}

engine::Button* HubIconButton(engine::Transform& parent, const std::string& name, engine::Vector2 at, const char* icon,
                              theme::ButtonStyle style, bool backKey) {
  engine::Button* button =
      theme::MakeButton(name, parent, {.label = "", .icon = icon, .style = style, .size = {150, 150}, .position = at}).button;
  if (backKey) button->Object().AddComponent<engine::BackKey>();
  return button;
}

engine::Routine ShowQRAndMapTips(engine::Ref<engine::Canvas> canvas, engine::Ref<engine::Button> qrButton,
                                 engine::Ref<engine::Button> mapButton) {
  co_yield engine::WaitForSeconds{1.0f};
  // One guide at a time: where the hub's own guide runs, it shows these tips itself.
  if (HubTooltips* guide = engine::FindObjectOfType<HubTooltips>(); guide && guide->IsActiveAndEnabled()) co_return;
  UserStore* users = UserStore::Instance();
  VTClicktip* tip = VTClicktip::Instance();
  if (!users || !tip) co_return;
  auto show = [&](VTToolTipType type, engine::Ref<engine::Button> target, const char* key, float fallback) {
    // The tap can come after this routine has ended, so its callback holds its own copies of the
    // tip type and button. `show` itself may capture by reference because it is only called before
    // the routine ends.
    tip->Show(canvas.Get(), target ? &target->GetTransform() : nullptr, [type, target] {
      VTDispatcher::Instance().Dispatch(std::make_shared<VTRegisterToolTip>(type));
      if (target) target->onClick.Invoke();
    }, key, fallback);
  };
  // One run shows at most one tip: with the QR tip used and the map tip not, it shows
  // "SUP_ONBOARDING_10" with a fallback of 4.
  if (!users->IsToolTipUsed(VTToolTipType::QRButton)) {
    show(VTToolTipType::QRButton, qrButton, "SUP_ONBOARDING_4", 3);
  } else if (!users->IsToolTipUsed(VTToolTipType::MiniMapButton)) {
    show(VTToolTipType::MiniMapButton, mapButton, "SUP_ONBOARDING_10", 4);
  }
}

}  // namespace vta
