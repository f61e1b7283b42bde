#pragma once
// The name of the room object the camera rests at (or is moving to), in the child's language, on a card
// at the bottom of the overlay: the room's objects are simple shapes, and the caption says what each is.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "playroom/PlayRoomObjectType.h"

namespace engine {
class Text;
}

namespace vta {

class PlayRoomCameraNavigation;

// The localization key that names a kind of room object ("PLAYROOM_OBJECT_GLOBE", ...); the three branded
// shelves share one.
const char* PlayRoomObjectCaptionKey(PlayRoomObjectType type);

class PlayRoomObjectCaption : public engine::Component {
 public:
  engine::Ref<PlayRoomCameraNavigation> _CameraNavigation;
  engine::Ref<engine::SceneObject> _Root;  // the card, hidden while no object is known
  engine::Ref<engine::Text> _Text;

  void Update() override;

 private:
  std::string m_shownKey;
};

}  // namespace vta
