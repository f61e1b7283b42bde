#pragma once
// An AR game is loaded, before it starts. Analytics store [8].

#include "appbase/model/ARGameType.h"
#include "framework/App/VTActions.h"

namespace vta {

class ARTrackGame : public VTAction {
 public:
  ARTrackGame() = default;
  ARTrackGame(ARGameType gameType, bool fallback) : GameType(gameType), Fallback(fallback) {}
  ARGameType GameType = ARGameType::Unknown;
  // True when the game runs in the camera-feed fallback view, false in AR.
  bool Fallback = false;
};

}  // namespace vta
