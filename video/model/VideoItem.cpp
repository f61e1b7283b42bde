/*
 * Builds a clip's description and, for protected clips on iOS, swaps the address for the local
 * relay's. Rewriting an address that already points at the relay gives the same address again.
 */
#include "video/model/VideoItem.h"

#include "engine/device/system/Application.h"

namespace vta {

VideoItem::VideoItem(std::string id, std::string url, bool isVideo360, bool hasStarReward, bool isDRMProtected,
                     std::string videoName)
    : Id(std::move(id)),
      Url(std::move(url)),
      IsVideo360(isVideo360),
      HasStarReward(hasStarReward),
      IsDRMProtected(isDRMProtected),
      VideoName(std::move(videoName)) {
  if (IsDRMProtected && engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer) Url = RelayUrl(Url);
}

std::string VideoItem::RelayUrl(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  // Starts past the three characters of the marker, whose slashes would otherwise count as the
  // path; with "https" the marker is at 5 and the search begins at 8.
  size_t path = url.find_first_of("/?#", scheme + 3);
  std::string rest = path == std::string::npos ? std::string("/") : url.substr(path);
  if (rest.front() != '/') rest.insert(0, "/");
  return std::string("http://") + LocalRelayHost + ":" + std::to_string(LocalRelayPort) + rest;
}

}  // namespace vta
