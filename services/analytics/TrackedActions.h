#pragma once
// Actions the modules above raise for the analytics store [8] to hear: it knows them from here, not from
// the modules that raise them.

#include <string>
#include <utility>

#include "appbase/model/ARGameType.h"
#include "appbase/model/IslandType.h"
#include "framework/App/VTActions.h"

namespace vta {

// An AR game is loaded, before it starts.
class ARTrackGame : public VTAction {
 public:
  ARTrackGame() = default;
  ARTrackGame(ARGameType gameType, bool fallback) : GameType(gameType), Fallback(fallback) {}

  ARGameType GameType = ARGameType::Unknown;
  // True when the game runs in the camera-feed fallback view, false in AR.
  bool Fallback = false;
};

// An island became the current one in SurpriseLand.
class SLTrackIsland : public VTAction {
 public:
  SLTrackIsland() = default;
  explicit SLTrackIsland(vta::IslandType islandType) : IslandType(islandType) {}

  vta::IslandType IslandType = vta::IslandType::Home;
};

// The download panel reports each step of a content download (the play-room store [2] hears it too).
class VTDownloadChange : public VTAction {
 public:
  enum class DownloadState : int { Start = 0, Success = 1, Cancel = 2, Fail = 3 };

  VTDownloadChange() = default;
  VTDownloadChange(DownloadState state, std::string itemName) : State(state), ItemName(std::move(itemName)) {}

  DownloadState State = DownloadState::Start;
  // The content's analytics screen name.
  std::string ItemName;
};

}  // namespace vta
