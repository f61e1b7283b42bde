#pragma once
// The video channel's catalog: the video categories of the catalog's video container.

#include <memory>
#include <optional>
#include <vector>

#include "content/VTContentCatalog.h"

namespace vta {

class VTVideosCatalog {
 public:
  VTVideosCatalog() = default;
  // For each top-level container of type Video that is not a thematic channel, Catalog becomes a new list
  // of its child containers of type VideoCategory; a later such container replaces the list of an earlier
  // one. Without any, Catalog stays unset.
  explicit VTVideosCatalog(const VTContentCatalog& catalog);

  std::optional<std::vector<std::shared_ptr<CatalogContainer>>> Catalog;
};

}  // namespace vta
