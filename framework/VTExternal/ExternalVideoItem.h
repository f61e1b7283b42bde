#pragma once
// One video of a play list handed to the video-service operations of the host interface.

#include <string>

namespace VTExternal {

class ExternalVideoItem {
 public:
  // Without a display name: VideoName is the empty text.
  ExternalVideoItem(std::string id, std::string url, bool isVideo360, bool hasStarReward, bool isDRMProtected)
      : Id(std::move(id)),
        Url(std::move(url)),
        IsVideo360(isVideo360),
        HasStarReward(hasStarReward),
        IsDRMProtected(isDRMProtected) {}
  ExternalVideoItem(std::string id, std::string videoName, std::string url, bool isVideo360, bool hasStarReward,
                    bool isDRMProtected)
      : Id(std::move(id)),
        VideoName(std::move(videoName)),
        Url(std::move(url)),
        IsVideo360(isVideo360),
        HasStarReward(hasStarReward),
        IsDRMProtected(isDRMProtected) {}

  std::string Id;
  std::string VideoName;
  std::string Url;
  bool IsVideo360 = false;
  bool HasStarReward = false;
  bool IsDRMProtected = false;
};

}  // namespace VTExternal
