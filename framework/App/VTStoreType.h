#pragma once
// The store ids of the app dispatcher; the id is also the order in which the stores see an action.

namespace vta {

enum class VTStoreType : int {
  AppNavigation = 0,
  // No store uses this id.
  ConfigStore = 1,
  PlayRoomStore = 2,
  UserStore = 3,
  SurpriseStore = 4,
  LanguageStore = 5,
  VideoStore = 6,
  SurpriseLandStore = 7,
  AnalyticsStore = 8,
};

// The AR games register with the app dispatcher too, after every store of the shell.
enum class ARGameStoreType : int { Letters = 1000 };

}  // namespace vta
