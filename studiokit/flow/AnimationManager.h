#pragma once
// The scene's timeline player for flow states: plays a timeline asset and tells when it has run out.

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/core/Signal.h"
#include "studiokit/app/SceneSingleton.h"

namespace Tessant::StudioKit {

class AnimationManager : public SceneSingleton<AnimationManager> {
 public:
  // Raised whenever the timeline player stops (also after Stop() let it run out).
  engine::Signal<> onAnimationComplete;

  void Awake() override;
  void OnDestroy() override;
  void Play(std::shared_ptr<engine::TimelineAsset> playableAsset);
  // Moves the timeline to 0.01 s before its end so that it runs out and completes normally.
  void Stop();
  // The timeline player on the same object (null when it has none).
  engine::TimelinePlayer* Player();

 private:
  engine::Ref<engine::TimelinePlayer> m_player;
  engine::Connection m_stopped;
};

// Relays animation events by index to the actions wired for them.
class AnimationEvent : public engine::Component {
 public:
  std::vector<std::function<void()>> AnimationEventList;
  // Runs entry i when it exists and is set; anything else does nothing.
  void InvokeAnimationEvent(int i);
};

}  // namespace Tessant::StudioKit
