#pragma once
// What the child may do in the play room right now. Room objects accept taps, the camera accepts gestures
// and the room's onboarding tooltips appear only in None.

namespace vta {

enum class PlayRoomState : int {
  None = 0,              // the child may use the room
  Navigation = 1,        // the camera is moving between room objects
  Download = 2,          // the download panel of a content is open
  AppRater = 3,          // the app-rating prompt is open
  ReasonToRegister = 4,  // the reason-to-register prompt is open
  MainMenu = 5,          // the main menu is open over the room
  DeepLink = 6,          // about to move to a room object and open its content on request from outside
};

}  // namespace vta
