#pragma once
// The reward step after a clip watched to four fifths: a one-second pause, then playback goes on.

#include <functional>

#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace vta {

class VideoStarRewardRenderer : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  static constexpr int StarsPerClip = 1;
  static constexpr float RewardSeconds = 1.0f;

  void Refresh(Flux::EventPtr refreshEvent) override;
  // Runs the step; `onComplete` (may be empty) follows it.
  void AwardStars(std::function<void()> onComplete);

 private:
  engine::Routine Award(std::function<void()> onComplete, bool paysStar);
};

}  // namespace vta
