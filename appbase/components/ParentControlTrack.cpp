/*
 * Puts a bound object under a clip's chosen parent while that clip plays on a timeline. AttachTo
 * installs a callback on the engine's track; at each evaluation it finds or makes the player's
 * mixer, copies the clip weights into its inputs and runs ProcessFrame, which does the
 * re-parenting. The mixers sit in a map owned by the callback, and an entry ends when its player
 * stops or is found destroyed, detaching a held object.
 */
#include "appbase/components/ParentControlTrack.h"

#include <map>

#include "engine/anim/Timeline.h"
#include "engine/core/Signal.h"

namespace vta {

std::shared_ptr<ParentControlBehaviour> ParentControlClip::CreatePlayable(const ExposedReferenceResolver& resolver) const {
  // The template is copied so that setting a parent for one player leaves the clip and other
  // players' behaviours unchanged.
  auto behaviour = std::make_shared<ParentControlBehaviour>(*templateBehaviour);
  engine::Transform* resolved = (resolver && !parentExposedName.empty()) ? resolver(parentExposedName) : nullptr;
  behaviour->SetParent(resolved ? resolved : parentDefault.Get());
  return behaviour;
}

std::shared_ptr<ParentControlMixerBehaviour> ParentControlTrack::CreateTrackMixer(const ExposedReferenceResolver& resolver) const {
  auto mixer = std::make_shared<ParentControlMixerBehaviour>();
  // Inputs keep the clip order, which AttachTo relies on to match weights by index.
  for (const auto& clip : clips) mixer->inputs.push_back({0.0f, clip.CreatePlayable(resolver)});
  return mixer;
}

void ParentControlMixerBehaviour::ProcessFrame(engine::Transform* playerData) {
  if (!playerData || !playerData->IsAlive()) return;
  const Input* holder = nullptr;
  // Weights 0.6 and 0.8 choose the second input, 0.5 and 0.5 choose none; on a tie above one half
  // the earlier input stays, because the comparison is strict.
  for (const auto& input : inputs)
    if (input.weight > 0.5f && (!holder || input.weight > holder->weight)) holder = &input;

  if (holder) {
    // Remembered even when the parent is already right, since the later release acts on this
    // reference and not on playerData.
    m_TrackBinding = playerData;
    engine::Transform* parent = holder->behaviour ? holder->behaviour->Target() : nullptr;
    if (playerData->Parent() != parent) playerData->SetParent(parent);
  } else if (engine::Transform* held = m_TrackBinding.Get()) {
    held->SetParent(nullptr);
    // Cleared so that later frames without a holder leave the object alone, even if other code has
    // given it a parent since.
    m_TrackBinding.Reset();
  }
}

void ParentControlMixerBehaviour::OnPlayableDestroy() {
  if (engine::Transform* held = m_TrackBinding.Get()) held->SetParent(nullptr);
  m_TrackBinding.Reset();
}

namespace {

struct PlayerMixer {
  engine::Ref<engine::TimelinePlayer> player;
  std::shared_ptr<ParentControlMixerBehaviour> mixer;
  engine::Connection stopped;
};

}  // namespace

void ParentControlTrack::AttachTo(engine::TimelineTrack& track) const {
  auto mixers = std::make_shared<std::map<const engine::TimelinePlayer*, PlayerMixer>>();
  // The stop handler gets a weak reference, since a strong one inside the player's signal would
  // keep the map alive after the track's callback is gone.
  std::weak_ptr<std::map<const engine::TimelinePlayer*, PlayerMixer>> weakMixers = mixers;
  // A copy, so the callback does not depend on this track object outliving it.
  const ParentControlTrack self = *this;
  track.mixer = [self, mixers, weakMixers](engine::TimelinePlayer& player, const engine::TimelineTrack& t,
                                           engine::SceneObject* binding,
                                           const std::vector<engine::MixerInput>& inputs) {
    // Players destroyed since the last evaluation end their mixers.
    for (auto it = mixers->begin(); it != mixers->end();) {
      // Swept before the lookup below, because a new player may get the address of a destroyed one
      // and would otherwise find the old mixer.
      if (!it->second.player) {
        it->second.mixer->OnPlayableDestroy();
        it = mixers->erase(it);
      } else {
        ++it;
      }
    }
    auto found = mixers->find(&player);
    if (found == mixers->end()) {
      engine::TimelinePlayer* p = &player;
      PlayerMixer entry;
      entry.player = p;
      entry.mixer = self.CreateTrackMixer([p](const std::string& name) -> engine::Transform* {
        engine::SceneObject* object = p->GetReferenceValue(name);
        return object ? &object->GetTransform() : nullptr;
      });
      entry.stopped = p->stopped.ConnectScoped([weakMixers, p](engine::TimelinePlayer&) {
        auto all = weakMixers.lock();
        if (!all) return;
        auto it = all->find(p);
        if (it == all->end()) return;
        // This copy keeps the mixer alive past the erase, so it can still detach its object.
        auto mixer = it->second.mixer;
        all->erase(it);
        mixer->OnPlayableDestroy();
      });
      found = mixers->emplace(&player, std::move(entry)).first;
    }
    ParentControlMixerBehaviour& mixer = *found->second.mixer;
    // Zeroed first, so a clip absent from this evaluation's inputs does not keep its last weight.
    for (auto& input : mixer.inputs) input.weight = 0;
    for (const engine::MixerInput& in : inputs) {
      // in.clip points into t.clips, so the subtraction gives its index: the third clip yields 2.
      // Timeline clips beyond the mixer's inputs are ignored.
      const size_t index = static_cast<size_t>(in.clip - t.clips.data());
      if (index < mixer.inputs.size()) mixer.inputs[index].weight = in.weight;
    }
    mixer.ProcessFrame(binding ? &binding->GetTransform() : nullptr);
  };
}

}  // namespace vta
