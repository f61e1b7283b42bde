#pragma once
// The way into the parental area from the child's screens (main menu, play room): a guest's registration
// that waits in the dashboard is finished first; its completion message's OK, or a registration that did
// not complete, leads on to the parent gate and then the dashboard. Without a pending registration: the
// gate, then the dashboard.

namespace vta {

void OpenParentalAreaBehindGate();

}  // namespace vta
