#pragma once
// One clip of a video play list, and the play list itself.

#include <string>
#include <utility>
#include <vector>

namespace vta {

class VideoItem {
 public:
  // The loopback relay that plays protected streams on iOS.
  static constexpr const char* LocalRelayHost = "127.0.0.1";
  static constexpr int LocalRelayPort = 8811;

  VideoItem() = default;
  // On iOS a protected clip's address is rewritten to the local relay (same path and query, plain http);
  // elsewhere it is kept as given.
  VideoItem(std::string id, std::string url, bool isVideo360, bool hasStarReward, bool isDRMProtected,
            std::string videoName = {});

  // `url` with its scheme and host replaced by the local relay's; an address without a host is kept.
  static std::string RelayUrl(const std::string& url);

  std::string Id;
  std::string Url;
  bool IsVideo360 = false;
  bool HasStarReward = false;
  bool IsDRMProtected = false;
  std::string VideoName;
};

class VideoPlayList {
 public:
  std::string PlayListName;
  std::vector<VideoItem> Videos;
  bool Loop = false;
};

}  // namespace vta
