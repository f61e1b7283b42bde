#include "video/player/VideoStarRewardRenderer.h"

#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "video/model/VideoActions.h"

namespace vta {

void VideoStarRewardRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (auto rewarded = Flux::As<VideoRewardedEvent>(refreshEvent))
    StartCoroutine(Award(rewarded->OnComplete, rewarded->PaysStar));
}

void VideoStarRewardRenderer::AwardStars(std::function<void()> onComplete) { StartCoroutine(Award(std::move(onComplete), true)); }

engine::Routine VideoStarRewardRenderer::Award(std::function<void()> onComplete, bool paysStar) {
  // A clip watched (nearly) to its end earns the child a star, the first time.
  if (paysStar) VTDispatcher::Instance().Dispatch(std::make_shared<VTAddStars>(StarsPerClip, "Video Watched"));
  co_yield engine::WaitForSeconds{RewardSeconds};
  if (onComplete) onComplete();
}

}  // namespace vta
