#pragma once
// The scanners' celebration: its particle systems and its sound, all at once.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Tessant::Gnombles {

class Firework : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  engine::Ref<engine::AudioSource> audio;

  void Explode();
};

}  // namespace Tessant::Gnombles
