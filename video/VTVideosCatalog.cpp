/*
 * Picks the video categories out of the full catalog in two levels: its top-level items, then the
 * direct children of each matching container.
 */
#include "video/VTVideosCatalog.h"

namespace vta {

VTVideosCatalog::VTVideosCatalog(const VTContentCatalog& catalog) {
  for (const CatalogItemPtr& item : catalog.CatalogItems) {
    if (!item || item->ItemType() != CatalogItemType::Container) continue;
    auto container = std::dynamic_pointer_cast<CatalogContainer>(item);
    if (!container || container->ContainerType != CatalogContainerType::Video || container->IsThematicChannel)
      continue;
    std::vector<std::shared_ptr<CatalogContainer>> categories;
    for (const CatalogItemPtr& child : container->CatalogItems) {
      auto category = std::dynamic_pointer_cast<CatalogContainer>(child);
      if (category && category->ContainerType == CatalogContainerType::VideoCategory) categories.push_back(category);
    }
    // Set even when no category was found, so an empty list tells a container without categories
    // from no container.
    Catalog = std::move(categories);
  }
}

}  // namespace vta
