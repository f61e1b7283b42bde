#pragma once
// Analytics of the video channel: how much of a finished clip was watched ("Content Quality - Video")
// and every clip played ("VideoPlayed"), named by channel and clip.

#include <optional>
#include <string>
#include <utility>

#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace vta {

class VideoAnalyticsTrackerRenderer : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  void Refresh(Flux::EventPtr refreshEvent) override;

  // Channel and clip names of a clip, both non-empty; none when either is missing. Service context: the
  // host play list's name and the clip's display name. Grid: the English titles of the selected channel
  // and of the clip in it.
  std::optional<std::pair<std::string, std::string>> Names(const std::string& videoId) const;

 private:
  void ReportPlayed(const std::pair<std::string, std::string>& names);
};

}  // namespace vta
