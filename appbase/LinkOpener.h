#pragma once
// Opens the terms-of-use or the privacy-policy page when a link inside its text is tapped: the n-th link
// of the text opens the n-th address of the list, which is filled at start for the current user's language.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Camera;
}

namespace vta {

class LinkOpener : public engine::Component, public engine::IPointerClickHandler {
 public:
  // The camera the text is seen through (none for an overlay canvas).
  engine::Ref<engine::Camera> m_Camera;
  std::vector<std::string> m_LinkList;

  void Start() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace vta
