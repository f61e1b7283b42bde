#pragma once
// What the hubs' overlays (the play room, SurpriseLand) share: the QR button's scanner, and the first-run
// tips over the QR button and then the map button.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace vta {

// Records the button's analytics event ("Button Click", `screen`, "QR") and opens the camera service to
// scan: leaving it closes the service, a scan runs `onScanned`, a refused camera says so.
void OpenQRScanner(const std::string& screen, std::function<void()> onScanned);

// After 1 s, the first tip not yet used: the QR button's ("SUP_ONBOARDING_4") or the map button's
// ("SUP_ONBOARDING_10") by the click tip on `canvas`; tapping it marks the tip used and presses the button.
engine::Routine ShowQRAndMapTips(engine::Ref<engine::Canvas> canvas, engine::Ref<engine::Button> qrButton,
                                 engine::Ref<engine::Button> mapButton);

}  // namespace vta
