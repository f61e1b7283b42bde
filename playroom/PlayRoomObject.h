#pragma once
// A room object that stands for an activity. The store shows or hides it after matching the catalog and
// switches its tap area on and off with the room state; branded objects show a picture downloaded from the
// catalog.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "playroom/PlayRoomObjectType.h"

namespace engine {
class Collider;
class Renderer;
class Texture2D;
}

namespace vta {

class PlayRoomObject : public engine::Component {
 public:
  // How long after switching on the tap area takes a tap.
  static constexpr float InteractableDelay = 0.025f;

  PlayRoomObjectType ObjectType = PlayRoomObjectType::Planet;
  // The camera position and orientation in front of the object.
  engine::Ref<engine::SceneObject> CameraView;
  // Where a downloaded picture is shown; may be absent.
  engine::Ref<engine::Renderer> ImagePlaceholder;
  // The material texture property that shows pictures.
  static constexpr const char* TextureProperty = "_MainTexture";
  // Shown whatever the catalog says.
  bool AlwaysShow = false;
  // Shown in the room (set by the store's catalog matching).
  bool IsActive = false;
  // Position in the store's object list (set by the camera navigation).
  int NavigationIndex = 0;

  // The tap area: a tap that hits this collider reaches the object. Objects built without one keep only
  // the enabled flag.
  engine::Ref<engine::Collider> Collider;

  // The tap area's enabled flag.
  bool ColliderEnabled() const;
  void SetColliderEnabled(bool enabled);

  // Nothing when the tap area already is in that state or the object is hidden. Off at once; on after
  // InteractableDelay.
  void SetInteractable(bool on);
  // Nothing for an empty address or without a placeholder; otherwise the host downloads the picture and a
  // loaded texture goes onto the placeholder. Failures are not reported.
  void DownloadImage(const std::string& url);

 private:
  bool m_colliderEnabled = true;
  engine::TaskHandle m_enableTask;
};

}  // namespace vta
