/*
 * Keeps the caption card in step with the camera: each frame the current waypoint's object is
 * turned into a localization key, and the card is touched only when something differs. An empty
 * key means there is nothing to name and hides the card.
 */
#include "playroom/screens/PlayRoomObjectCaption.h"

#include "appbase/localization/TextElementExt.h"
#include "engine/ui/Text.h"
#include "playroom/PlayRoomObject.h"
#include "playroom/navigation/PlayRoomCameraNavigation.h"

namespace vta {

const char* PlayRoomObjectCaptionKey(PlayRoomObjectType type) {
  switch (type) {
    case PlayRoomObjectType::Planet: return "PLAYROOM_OBJECT_GLOBE";
    case PlayRoomObjectType::PhysicsDraw: return "PLAYROOM_OBJECT_PHYSICS";
    case PlayRoomObjectType::MagicDraw: return "PLAYROOM_OBJECT_MAGIC";
    case PlayRoomObjectType::FreeDraw: return "PLAYROOM_OBJECT_FREE";
    case PlayRoomObjectType::CameraDraw: return "PLAYROOM_OBJECT_PHOTO";
    case PlayRoomObjectType::AnimatedDraw: return "PLAYROOM_OBJECT_ANIMATED";
    case PlayRoomObjectType::Videos: return "PLAYROOM_OBJECT_VIDEOS";
    case PlayRoomObjectType::Surpriseland: return "PLAYROOM_OBJECT_ISLANDS";
    case PlayRoomObjectType::BrandedContent1:
    case PlayRoomObjectType::BrandedContent2:
    case PlayRoomObjectType::BrandedContent3: return "PLAYROOM_OBJECT_SHELF";
    case PlayRoomObjectType::SurpriseCollection: return "";
  }
  return "";
}

void PlayRoomObjectCaption::Update() {
  std::string key;
  if (const PlayRoomCameraNavigation* navigation = _CameraNavigation.Get(); navigation && navigation->Initialized()) {
    const auto& waypoints = navigation->Waypoints();
    const int index = navigation->CurrentWaypoint();
    // An index outside the list, or a waypoint whose object is gone, leaves the key empty.
    if (index >= 0 && index < static_cast<int>(waypoints.size()))
      if (const PlayRoomObject* object = waypoints[static_cast<size_t>(index)].Get()) key = PlayRoomObjectCaptionKey(object->ObjectType);
  }
  // Comparing the key alone is not enough: on the first frame both keys may be empty while the
  // card is still active in the scene, and it must then be hidden.
  if (key == m_shownKey && (!_Root || _Root->ActiveSelf() == !key.empty())) return;
  m_shownKey = key;
  if (!key.empty()) TextElementExt::SetLocalizedText(_Text.Get(), key);
  if (_Root) _Root->SetActive(!key.empty());
}

}  // namespace vta
