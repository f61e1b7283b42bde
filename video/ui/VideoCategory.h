#pragma once
// A category button of the channel grid: its picture and title.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace vta {

class VideoCategory : public engine::Component {
 public:
  engine::Ref<engine::RawImage> RawImage;
  engine::Ref<engine::Text> Text;
  engine::Ref<engine::Button> Button;

  // Names the object after the title, shows the picture (none: null) and the title as it is, and adds
  // `onClick` to the button.
  void SetData(std::shared_ptr<engine::Texture> picture, const std::string& title, std::function<void()> onClick);
};

}  // namespace vta
