#pragma once
// The player's buttons: play/pause, next, previous and close, wired to the video player.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace vta {

class VideoRenderer;

class VideoControlsRenderer : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> PlayButton;
  engine::Ref<engine::Button> NextButton;
  engine::Ref<engine::Button> PreviousButton;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<vta::VideoRenderer> VideoRenderer;
  // Bool "Play": the play symbol shows while the clip is not playing.
  engine::Ref<engine::Animator> PlayAnimator;
  // The play button's icon: "pause" while the clip plays, "play" otherwise.
  engine::Ref<engine::Image> PlayIcon;

  void Start() override;
  void Update() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
