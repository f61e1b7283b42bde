#pragma once
// The play room's actions and events. The play-room store [2] handles the actions; the room's renderers
// observe the events.

#include "framework/App/VTActions.h"
#include "playroom/PlayRoomObjectType.h"
#include "playroom/PlayRoomState.h"

namespace vta {

// A tap on the object in focus, or the main renderer after a navigate-and-open. The store re-emits the
// same object; the main renderer opens the content.
class PlayRoomObjectSelected : public VTActionEvent {
 public:
  PlayRoomObjectSelected() = default;
  PlayRoomObjectSelected(PlayRoomObjectType objectType, int navigationIndex)
      : ObjectType(objectType), NavigationIndex(navigationIndex) {}
  PlayRoomObjectType ObjectType = PlayRoomObjectType::Planet;
  int NavigationIndex = 0;
};

// Start (true) and end (false) of a camera move.
class PlayRoomNavigationChanged : public VTAction {
 public:
  PlayRoomNavigationChanged() = default;
  explicit PlayRoomNavigationChanged(bool started) : Started(started) {}
  bool Started = false;
};

// The main renderer is about to show the app rater.
class PlayRoomShowAppRater : public VTAction {};
// The main renderer is about to show the reason-to-register prompt.
class PlayRoomShowReasonToRegister : public VTAction {};
// The home button of the room overlay.
class PlayRoomOpenMap : public VTAction {};

// The main menu's branded-content buttons.
class PlayRoomOpenContent : public VTAction {
 public:
  PlayRoomOpenContent() = default;
  explicit PlayRoomOpenContent(int contentID) : ContentID(contentID) {}
  int ContentID = 0;
};

// The state the main renderer sees changed; no store reacts to it.
class PlayRoomTrackState : public VTAction {
 public:
  PlayRoomTrackState() = default;
  explicit PlayRoomTrackState(PlayRoomState state) : State(state) {}
  PlayRoomState State = PlayRoomState::None;
};

// The store changed its state through a guarded transition.
class PlayRoomStateChanged : public VTEvent {};
// The store finished matching the catalog to the room objects.
class PlayRoomCatalogLoaded : public VTEvent {};

// A content is to be opened from outside: move to this object and open it.
class PlayRoomNavigateAndOpen : public VTEvent {
 public:
  PlayRoomNavigateAndOpen() = default;
  explicit PlayRoomNavigateAndOpen(PlayRoomObjectType objectType) : ObjectType(objectType) {}
  PlayRoomObjectType ObjectType = PlayRoomObjectType::Planet;
};

}  // namespace vta
