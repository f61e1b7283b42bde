#pragma once
// What the hubs' overlays (the play room, SurpriseLand) share: their icon buttons, the QR button's scanner,
// and the first-run tips over the QR button and then the map button.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include "engine/math/Math.h"
#include "framework/Theme/Theme.h"

namespace engine {
class Button;
class Canvas;
class Transform;
}  // namespace engine

namespace vta {

// A square icon button of a hub's overlay (150 x 150, the theme's look), centred at `at`; with `backKey`
// the back key presses it too.
engine::Button* HubIconButton(engine::Transform& parent, const std::string& name, engine::Vector2 at, const char* icon,
                              theme::ButtonStyle style = theme::ButtonStyle::Primary, bool backKey = false);

// Records the button's analytics event ("Button Click", `screen`, "QR") and opens the camera service to
// scan: leaving it closes the service, a scan runs `onScanned`, a refused camera says so.
void OpenQRScanner(const std::string& screen, std::function<void()> onScanned);

// After 1 s, the first tip not yet used: the QR button's ("SUP_ONBOARDING_4") or the map button's
// ("SUP_ONBOARDING_10") by the click tip on `canvas`; tapping it marks the tip used and presses the button.
engine::Routine ShowQRAndMapTips(engine::Ref<engine::Canvas> canvas, engine::Ref<engine::Button> qrButton,
                                 engine::Ref<engine::Button> mapButton);

}  // namespace vta
