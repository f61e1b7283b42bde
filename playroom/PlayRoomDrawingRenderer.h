#pragma once
// One picture slot in the room: shows a saved free or photo painting; a tap reopens it in its activity.

#include "engine/space/TapTarget.h"
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "playroom/PlayRoomObjectType.h"

namespace engine {
class Renderer;
}

namespace vta {

class PlayRoomDrawingRenderer : public engine::Component, public engine::ITapTarget {
 public:
  // Shows the picture; its material texture "_MainTexture" takes the decoded file.
  engine::Ref<engine::Renderer> m_Renderer;

  PlayRoomObjectType ObjectType() const { return m_ObjectType; }
  const std::string& DrawingName() const { return m_DrawingName; }
  bool Loaded() const { return m_Loaded; }

  // Nothing when no file exists at `path` (the slot stays hidden). Otherwise the slot is shown and the
  // decoded picture goes onto the renderer's material; a file that does not decode leaves the slot shown
  // without a picture and not loaded.
  void Load(PlayRoomObjectType type, const std::string& path);
  // A loaded photo painting opens photography paint, a free one free paint, on this picture.
  void Open();

 private:
  PlayRoomObjectType m_ObjectType = PlayRoomObjectType::FreeDraw;
  std::string m_DrawingName;
  bool m_Loaded = false;
};

}  // namespace vta
