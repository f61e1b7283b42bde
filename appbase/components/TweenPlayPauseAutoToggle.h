#pragma once
// Pauses the tween animations of its object while the object's renderer is seen by no camera (and while the
// component is disabled), and resumes those that were playing when it comes back. A tween that was already
// paused when it went away stays paused.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Renderer.h"

namespace engine {
class TweenAnimation;
}

namespace vta {

class TweenPlayPauseAutoToggle : public engine::Component, public engine::IVisibilityHandler {
 public:
  bool PauseWhenInvisible = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  void PauseAll();
  void ResumeAll();

  std::vector<engine::Ref<engine::TweenAnimation>> tweenAnimations;
  std::vector<bool> wasTweenAnimationPlaying;

 private:
  bool alreadyEnabled = false;
};

}  // namespace vta
