#pragma once
// Leaving the video channel: the grid's exit button, and in a play list played straight the player's
// close button and the back key, each acting once.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace engine {
class Button;
}

namespace vta {

class VideoRenderer;

class VideoCloseRenderer : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> ExitButton;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<vta::VideoRenderer> VideoRenderer;

  bool WasExitAlreadyPressed = false;
  bool WasCloseAlreadyPressed = false;
  bool Initialized = false;

  void Update() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  void CloseAndExit();
};

}  // namespace vta
