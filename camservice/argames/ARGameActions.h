#pragma once
// Actions of the AR games, on VTDispatcher. ARTrackGame (services/analytics/TrackedActions.h) goes to analytics.

#include <string>
#include <utility>

#include "framework/App/VTActions.h"
#include "framework/App/VTStoreType.h"

namespace vta {

// The board's celebration is over: the game store runs its completion callback.
class ARFinalAnimationComplete : public VTAction {};

// Leave AR for the fallback view. `Auto`: the board decided it (label "OutOfFocus"); else the child's
// button. The game store ignores every one after the first.
class ARSwitchToFallback : public VTAction {
 public:
  ARSwitchToFallback() = default;
  ARSwitchToFallback(bool automatic, std::string label) : Auto(automatic), Label(std::move(label)) {}
  bool Auto = false;
  std::string Label;
};

}  // namespace vta
