#pragma once
// A timeline track that re-parents its bound object while one of its clips plays. The track makes one mixer
// with one input per clip; each clip's behaviour carries the transform that becomes the parent.
//
// Only the clip input with the highest weight above one half holds the bound object: it is parented to that
// clip's target; when no input weighs more than one half the object is detached (no parent). A lower input
// that follows the holding one in clip order no longer detaches the object again within the same frame.
// The track keeps no earlier parent to return to.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
struct TimelineTrack;
}

namespace vta {

// Resolves a clip's exposed reference for one timeline instance (null when the instance has none).
using ExposedReferenceResolver = std::function<engine::Transform*(const std::string& exposedName)>;

class ParentControlBehaviour {
 public:
  engine::Ref<engine::Transform> target;
  engine::Transform* Target() const { return target.Get(); }
  void SetParent(engine::Transform* parent) { target = parent; }
};

class ParentControlClip {
 public:
  // The exposed reference: its name, resolved per timeline instance, and the default used when the
  // instance resolves nothing.
  std::string parentExposedName;
  engine::Ref<engine::Transform> parentDefault;
  // Created by the constructor; copied into each playable.
  std::shared_ptr<ParentControlBehaviour> templateBehaviour = std::make_shared<ParentControlBehaviour>();

  // Clip capability: blending only.
  static constexpr bool SupportsBlending = true;

  std::shared_ptr<ParentControlBehaviour> CreatePlayable(const ExposedReferenceResolver& resolver) const;
};

class ParentControlMixerBehaviour {
 public:
  struct Input {
    float weight = 0;
    std::shared_ptr<ParentControlBehaviour> behaviour;
  };
  std::vector<Input> inputs;

  // One frame with the track's bound object (anything but a transform, or null, does nothing).
  void ProcessFrame(engine::Transform* playerData);
  // The mixer is destroyed: a held object is detached.
  void OnPlayableDestroy();

  engine::Transform* TrackBinding() const { return m_TrackBinding.Get(); }

 private:
  engine::Ref<engine::Transform> m_TrackBinding;
};

class ParentControlTrack {
 public:
  std::vector<ParentControlClip> clips;

  // One mixer with one input per clip (weights 0 until the timeline sets them).
  std::shared_ptr<ParentControlMixerBehaviour> CreateTrackMixer(const ExposedReferenceResolver& resolver) const;

  // Plays this track on a timeline track: the timeline clips, in order, carry `clips` in the same order.
  // Each player gets its own mixer, its clips' parents resolved from the player's exposed references; every
  // evaluation hands the mixer the clips' weights and the track's bound object. Stopping the player ends
  // its mixer (a held object is detached).
  void AttachTo(engine::TimelineTrack& track) const;
};

}  // namespace vta
