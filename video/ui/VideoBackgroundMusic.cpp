/*
 * Starts and stops one audio source on the store's events; the opening context is kept from
 * initialisation, so that closing the player restarts the music only where the grid was the way
 * in.
 */
#include "video/ui/VideoBackgroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "video/model/VideoActions.h"

namespace vta {

void VideoBackgroundMusic::Refresh(Flux::EventPtr refreshEvent) {
  if (!AudioSource) return;
  if (Flux::Is<VideoStoreInitializedEvent>(refreshEvent)) {
    OpeningContext = VideoStore::Instance()->CurrentContext;
    if (OpeningContext == VideoOpeningContext::Service)
      AudioSource->Stop();
    else
      AudioSource->Play();
  } else if (Flux::Is<VideoPlaylistReceivedEvent>(refreshEvent)) {
    AudioSource->Stop();
  } else if (Flux::Is<VideoPlayerClosedEvent>(refreshEvent) && OpeningContext == VideoOpeningContext::Catalog) {
    AudioSource->Play();
  }
}

}  // namespace vta
