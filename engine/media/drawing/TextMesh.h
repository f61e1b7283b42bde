#pragma once
// A text placed in the 3D scene (on a quad in world space rather than on a canvas): its text, font,
// material and right-to-left flag. Cameras draw it like a sprite, shaped as UI text is, centred on the
// object in its x-y plane: a line of fontSize pixels is fontSize / 10 x characterSize local units high.

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class Material;

class TextMesh : public Component {
 public:
  std::string text;
  std::string font = "Arial";
  std::shared_ptr<Material> material;
  float fontSize = 36.0f;
  float characterSize = 1.0f;
  Color color = Color::White();
  bool isRightToLeftText = false;
};

}  // namespace engine
