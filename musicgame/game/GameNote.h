#pragma once
// One note on the lane: its colour, its visible part, the effects of a hit and of a miss, and the collider
// that lets the hit zones see it.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "musicgame/song/SongChart.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Tessant::Gnombles {

class GameNote : public engine::Component {
 public:
  NoteType noteType = NoteType::Void;
  engine::Ref<engine::SceneObject> noteGraphics;
  std::vector<engine::Ref<engine::ParticleSystem>> goodFx;
  std::vector<engine::Ref<engine::ParticleSystem>> badFx;
  engine::Ref<engine::Collider> collider;

  NoteType GetNoteType() const { return noteType; }
  engine::SceneObject* GetGraphics() const { return noteGraphics.Get(); }
  void DisableGraphics();
  void DisableCollision();
  void OnGoodNote();
  void OnBadNote();
};

}  // namespace Tessant::Gnombles
