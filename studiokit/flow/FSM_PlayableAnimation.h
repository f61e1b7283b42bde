#pragma once
// A flow state that plays a timeline on entry and takes the default transition when it has run out.

#include <memory>

#include "engine/anim/Timeline.h"
#include "studiokit/flow/AnimationManager.h"
#include "studiokit/flow/FSM_Base.h"

namespace Tessant::StudioKit {

// What both copies' timeline states share: the scene's animation manager, listened to while the state is
// active, and the default transition when its timeline has run out.
template <class Base>
class PlayableAnimationState : public Base {
 public:
  std::shared_ptr<engine::TimelineAsset> playbleAsset;

  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override { m_complete.Disconnect(); }
  virtual void PlayAnimation() {
    if (AnimationManager* manager = animationManager.Get()) manager->Play(playbleAsset);
  }
  virtual void OnAnimationComplete() { this->TriggerDefaultTransition(); }

 protected:
  void Listen(AnimationManager* manager) {
    animationManager = engine::Ref<AnimationManager>(manager);
    if (manager) m_complete = manager->onAnimationComplete.ConnectScoped([this] { OnAnimationComplete(); });
  }
  engine::Ref<AnimationManager> animationManager;

 private:
  engine::Connection m_complete;
};

}  // namespace Tessant::StudioKit

namespace Tessant::StudioKit::Safari {

class FSM_PlayableAnimation : public PlayableAnimationState<FSM_Base> {
 public:
  // Takes the scene's animation manager and plays.
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

}  // namespace Tessant::StudioKit::Safari

namespace Tessant::StudioKit {
class AudioFader;
class ImageFader;
}  // namespace Tessant::StudioKit

namespace Tessant::StudioKit::Music {

// What the music game's application object lends its timeline states: the black overlay and the music.
class FaderHost {
 public:
  virtual ~FaderHost() = default;
  virtual ImageFader* BlackFader() = 0;
  virtual AudioFader* MusicFader() = 0;
};

// The music game's gameplay view, which enables the unlocked instrument while a timeline plays.
class InstrumentView {
 public:
  virtual ~InstrumentView() = default;
  virtual void SetUnlockedInstrumentEnabled(bool enabled) = 0;
};

// The music game's timeline state: on entry the black overlay fades out and the music stops; the timeline
// of the scene's animation manager plays; its end takes "Forward".
class FSM_PlayableAnimation : public PlayableAnimationState<FSM_Base> {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 protected:
  engine::Ref<ImageFader> blackFader;
  engine::Ref<AudioFader> musicFader;
};

}  // namespace Tessant::StudioKit::Music
