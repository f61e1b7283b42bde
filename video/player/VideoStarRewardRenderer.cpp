#include "video/player/VideoStarRewardRenderer.h"

#include "video/model/VideoActions.h"

namespace vta {

void VideoStarRewardRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (auto rewarded = Flux::As<VideoRewardedEvent>(refreshEvent)) AwardStars(rewarded->OnComplete);
}

void VideoStarRewardRenderer::AwardStars(std::function<void()> onComplete) { StartCoroutine(Award(std::move(onComplete))); }

engine::Routine VideoStarRewardRenderer::Award(std::function<void()> onComplete) {
  co_yield engine::WaitForSeconds{RewardSeconds};
  if (onComplete) onComplete();
}

}  // namespace vta
