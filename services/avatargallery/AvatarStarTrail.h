#pragma once
// A star that flies from one place to another with a jump, a turn and a final shrink, then calls back.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
class RectTransform;
class Transform;
}  // namespace engine

namespace vta::AvatarGallery {

class AvatarStarTrail : public engine::Component {
 public:
  static constexpr float FlySeconds = 2.0f;

  engine::Ref<engine::Transform> StarChild;

  void MoveTo(engine::Transform* from, engine::Transform* target, std::function<void()> callback);

 private:
  engine::AudioSource* Pling();
  engine::Ref<engine::AudioSource> m_Pling;
};

}  // namespace vta::AvatarGallery
