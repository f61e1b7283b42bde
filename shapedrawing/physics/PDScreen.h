#pragma once
// The physics drawings' screen: the top bar with its reset and close buttons, the sound player, the intro
// notifier that lets drawing begin, and the animation-event listener.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "shapedrawing/physics/PDActions.h"
#include "shapedrawing/physics/PDStore.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
}  // namespace engine

namespace VTPhysicsDrawings {

class PDTopLayerRenderer : public PDStoreObserver {
 public:
  engine::Ref<engine::Button> _ResetBtn, _CloseBtn;
  engine::Ref<engine::AudioSource> _TapAudioSource;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnResetClicked();
  // Removes the drawings, reports how many were made, disposes the store and asks the host to close.
  void OnCloseClicked();

 private:
  void PlayTap();
  void UpdateResetButton();
};

class PDAudioPlayer : public PDStoreObserver {
 public:
  std::shared_ptr<engine::AudioClip> _Draw, _Transformation, _Explosion;
  engine::Ref<engine::AudioSource> _AudioSource, _AudioSourceLoop;

  void Refresh(Flux::EventPtr refreshEvent) override;

  // A looping shot takes over the loop source (its current clip without one); a single shot plays on the
  // one-shot source (nothing without a clip). A stop ends the loop only while it plays that clip.
  static void PlayShot(engine::AudioSource* once, engine::AudioSource* loop, std::shared_ptr<engine::AudioClip> clip,
                       bool looping);
  static void StopShot(engine::AudioSource* loop, const std::shared_ptr<engine::AudioClip>& clip);

 private:
  std::shared_ptr<engine::AudioClip> ClipOf(PDAudioType type) const;
};

// On the intro state: dispatches PDBackgroundAnimFinished once the state is 0.9 through.
class PDIntroAnimNotifier : public engine::StateMachineBehaviour {
 public:
  static constexpr float Threshold = 0.9f;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  bool Notified() const { return _Notified; }

 private:
  bool _Notified = false;
};

// Callbacks for animation events, by position.
class PDAnimationEventListener : public engine::Component {
 public:
  std::vector<std::function<void()>> Actions;
  void ExecuteAction(int i);
};

}  // namespace VTPhysicsDrawings
