/*
 * Wires the ways out when the store reports that it is initialised, choosing by the opening
 * context. From the catalog the exit button leaves through the store directly; otherwise that
 * button is hidden, and the close button or Escape closes the player first and then leaves.
 */
#include "video/ui/VideoCloseRenderer.h"

#include "engine/device/input/Input.h"
#include "engine/ui/controls/Button.h"
#include "video/model/VideoActions.h"
#include "video/player/VideoRenderer.h"

namespace vta {

void VideoCloseRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!Flux::Is<VideoStoreInitializedEvent>(refreshEvent)) return;
  VideoStore* store = VideoStore::Instance();
  if (!store->Context) return;
  engine::Ref<VideoCloseRenderer> self(this);
  if (store->CurrentContext == VideoOpeningContext::Catalog) {
    if (ExitButton) {
      // Cleared first, so that a repeated initialised event does not stack a second listener on
      // the button.
      ExitButton->onClick.RemoveAllListeners();
      ExitButton->onClick.AddListener([self] {
        if (!self || self->WasExitAlreadyPressed || !VideoStore::InstanceExists()) return;
        self->WasExitAlreadyPressed = true;
        VideoStore::Instance()->SafeExitContent();
      });
    }
  } else {
    if (ExitButton) ExitButton->Object().SetActive(false);
    if (CloseButton) {
      CloseButton->onClick.RemoveAllListeners();
      CloseButton->onClick.AddListener([self] {
        if (!self || self->WasCloseAlreadyPressed) return;
        self->WasCloseAlreadyPressed = true;
        self->CloseAndExit();
      });
    }
  }
  Initialized = true;
}

void VideoCloseRenderer::Update() {
  // Until Refresh has seen a store with a context, the key is ignored.
  if (!Initialized || !VideoStore::InstanceExists()) return;
  VideoStore* store = VideoStore::Instance();
  if (store->CurrentContext == VideoOpeningContext::Service && store->Context &&
      engine::Input::GetKeyUp(engine::KeyCode::Escape))
    CloseAndExit();
}

void VideoCloseRenderer::CloseAndExit() {
  if (VideoRenderer) VideoRenderer->CloseVideo();
  if (VideoStore::InstanceExists()) VideoStore::Instance()->SafeExitContent();
}

}  // namespace vta
