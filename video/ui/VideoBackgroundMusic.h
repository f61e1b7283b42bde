#pragma once
// The grid's music: it plays while the channel grid shows and stops while a clip plays.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace engine {
class AudioSource;
}

namespace vta {

class VideoBackgroundMusic : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  engine::Ref<engine::AudioSource> AudioSource;
  VideoOpeningContext OpeningContext = VideoOpeningContext::Catalog;

  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
