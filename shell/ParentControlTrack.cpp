/*
 * Reparents the track's bound object to the target of whichever clip dominates the frame.
 * CreateTrackMixer makes one input per clip, and ProcessFrame compares their weights, remembering
 * the object it holds so that it can detach it later.
 */
#include "shell/ParentControlTrack.h"

namespace vta {

std::shared_ptr<ParentControlBehaviour> ParentControlClip::CreatePlayable(const ExposedReferenceResolver& resolver) const {
  // Each playable gets its own copy, so setting the parent leaves the shared template unchanged;
  // templateBehaviour must not be null.
  auto behaviour = std::make_shared<ParentControlBehaviour>(*templateBehaviour);
  engine::Transform* resolved = (resolver && !parentExposedName.empty()) ? resolver(parentExposedName) : nullptr;
  behaviour->SetParent(resolved ? resolved : parentDefault.Get());
  return behaviour;
}

std::shared_ptr<ParentControlMixerBehaviour> ParentControlTrack::CreateTrackMixer(const ExposedReferenceResolver& resolver) const {
  auto mixer = std::make_shared<ParentControlMixerBehaviour>();
  for (const auto& clip : clips) mixer->inputs.push_back({0.0f, clip.CreatePlayable(resolver)});
  return mixer;
}

void ParentControlMixerBehaviour::ProcessFrame(engine::Transform* playerData) {
  if (!playerData || !playerData->IsAlive()) return;
  const Input* holder = nullptr;
  // A tie keeps the earlier clip: 0.6 against 0.4 picks the first, while 0.5 against 0.5 picks
  // none and releases the object.
  for (const auto& input : inputs)
    if (input.weight > 0.5f && (!holder || input.weight > holder->weight)) holder = &input;

  if (holder) {
    m_TrackBinding = playerData;
    engine::Transform* parent = holder->behaviour ? holder->behaviour->Target() : nullptr;
    if (playerData->Parent() != parent) playerData->SetParent(parent);
  } else if (engine::Transform* held = m_TrackBinding.Get()) {
    held->SetParent(nullptr);
    // Once released, the object is left alone until a clip holds it again.
    m_TrackBinding.Reset();
  }
}

void ParentControlMixerBehaviour::OnPlayableDestroy() {
  if (engine::Transform* held = m_TrackBinding.Get()) held->SetParent(nullptr);
  m_TrackBinding.Reset();
}

}  // namespace vta
