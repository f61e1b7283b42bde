/*
 * Picks the video categories out of the content catalog and turns a container into a play list.
 * The constructor filters by type at two levels, and the static helpers work on a container passed
 * in, without using Catalog.
 */
#include "video/model/VTVideosCatalog.h"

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
    // Assigned even when no category was found, so an empty list means a video container without
    // categories, while an unset Catalog means no such container.
    Catalog = std::move(categories);
  }
}

VideoPlayList VTVideosCatalog::ConvertToVideoPlayList(const CatalogContainer& container) {
  VideoPlayList list;
  list.Loop = true;
  for (const CatalogItemPtr& item : container.CatalogItems) {
    if (!item) continue;
    auto video = std::dynamic_pointer_cast<CatalogVideo>(item);
    // An item that is not a CatalogVideo leaves the cast null, so it still enters the list, with
    // both flags false.
    list.Videos.emplace_back(std::to_string(item->ID()), item->Link(), video && video->Is360(), true,
                             video && video->IsDRMProtectedVideo());
  }
  return list;
}

int VTVideosCatalog::GetVideoPositionInList(int /*channelID*/, int videoID, const CatalogContainer& container) {
  for (size_t i = 0; i < container.CatalogItems.size(); ++i)
    if (container.CatalogItems[i] && container.CatalogItems[i]->ID() == videoID) return static_cast<int>(i);
  return 0;
}

}  // namespace vta
