#pragma once
// The video channel's catalog: the video categories of the catalog's video container.

#include <memory>
#include <optional>
#include <vector>

#include "content/manager/VTContentCatalog.h"
#include "video/model/VideoItem.h"

namespace vta {

class VTVideosCatalog {
 public:
  VTVideosCatalog() = default;
  // For each top-level container of type Video that is not a thematic channel, Catalog becomes a new list
  // of its child containers of type VideoCategory; a later such container replaces the list of an earlier
  // one. Without any, Catalog stays unset.
  explicit VTVideosCatalog(const VTContentCatalog& catalog);

  // One VideoItem per item of the container, in order (id in decimal, Link as address, every clip with a
  // star reward); the list loops and has no name.
  static VideoPlayList ConvertToVideoPlayList(const CatalogContainer& container);
  // Index of the first item of the container whose id is `videoID`; 0 when none is.
  static int GetVideoPositionInList(int channelID, int videoID, const CatalogContainer& container);

  std::optional<std::vector<std::shared_ptr<CatalogContainer>>> Catalog;
};

}  // namespace vta
