/*
 * Builds the content catalog from its JSON text. The items come as a flat list and the structure
 * as nested id references, so the constructor first parses every item into a table by id and then
 * BuildLevel links them into a tree. Items are shared pointers, so an item referenced in several
 * places is one object.
 */
#include "content/VTContentCatalog.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/io/Json.h"

namespace vta {
namespace {

using ItemTable = std::map<int, CatalogItemPtr>;

int Int(const engine::JsonNode& n, const char* key) { return static_cast<int>(n[key].AsInt(0)); }
// Anything but a string reads as empty text; a number is not converted.
std::string Text(const engine::JsonNode& n, const char* key) { return n[key].IsString() ? n[key].AsString() : ""; }
bool Flag(const engine::JsonNode& n, const char* key) { return n[key].AsBool(false); }

template <class T>
std::shared_ptr<T> MakeItem(const engine::JsonNode& n, std::string link) {
  return std::make_shared<T>(Int(n, "id"), Text(n, "title"), Text(n, "englishTitle"), Text(n, "ImageURL"),
                             Text(n, "LogoImageURL"), Text(n, "detailImageURL"), Text(n, "smallImageURL"),
                             Text(n, "description"), Int(n, "age"), std::move(link), Flag(n, "is_new"));
}

CatalogItemPtr ParseItem(const engine::JsonNode& n) {
  switch (Int(n, "itemType")) {
    case static_cast<int>(CatalogItemType::Container): {
      auto container = MakeItem<CatalogContainer>(n, "");
      container->ContainerType = static_cast<CatalogContainerType>(Int(n, "containerType"));
      container->IsThematicChannel = Flag(n, "is_thematic_channel");
      container->BackgroundImageUrl = Text(n, "backgroundImageURL");
      return container;
    }
    case static_cast<int>(CatalogItemType::Content): {
      auto content = MakeItem<CatalogContent>(n, Text(n, "link"));
      content->ContentID = Int(n, "contentID");
      content->SetPlayRoomID(Text(n, "playroomID"));
      return content;
    }
    // Every other itemType becomes a video, so an unknown type does not stop the catalog from
    // loading.
    default:
      return MakeItem<CatalogVideo>(n, Text(n, "link"));
  }
}

void BuildLevel(const engine::JsonNode& references, const ItemTable& table, std::vector<CatalogItemPtr>& list) {
  if (!references.IsArray()) return;
  for (size_t i = 0; i < references.Size(); ++i) {
    const engine::JsonNode reference = references.At(i);
    const int id = Int(reference, "id");
    auto found = table.find(id);
    if (found == table.end())
      throw std::runtime_error("The catalog structure references the unknown item id " + std::to_string(id));
    const bool listed = std::any_of(list.begin(), list.end(), [id](const CatalogItemPtr& item) { return item->ID() == id; });
    // A repeated id on one level is skipped together with its own references; the first one sets
    // the position.
    if (listed) continue;
    list.push_back(found->second);
    if (auto container = std::dynamic_pointer_cast<CatalogContainer>(found->second))
      BuildLevel(reference["referenceList"], table, container->CatalogItems);
  }
}

}  // namespace

VTContentCatalog::VTContentCatalog(const std::string& json, vta::Locale locale) : Locale(std::move(locale)) {
  std::optional<engine::JsonNode> root = engine::JsonNode::TryParse(json);
  if (!root) throw std::runtime_error("The catalog is not JSON");
  const engine::JsonNode result = (*root)["result"];
  TimeStamp = Int(result, "timestamp");
  const engine::JsonNode items = result["catalogitems"];
  const engine::JsonNode structure = result["catalogstructure"];
  // Without either part the catalog stays empty but keeps its timestamp; this is not an error.
  if (!result.Has("catalogitems") || !result.Has("catalogstructure")) return;

  ItemTable table;
  for (size_t i = 0; i < items.Size(); ++i) {
    CatalogItemPtr item = ParseItem(items.At(i));
    // emplace does not replace an existing entry, so a false result means the id was already
    // taken.
    if (!table.emplace(item->ID(), item).second)
      throw std::runtime_error("The catalog lists the item id " + std::to_string(item->ID()) + " twice");
  }
  // The table is complete by now, so the order of the item list does not matter. Items the
  // structure never references are released with the table.
  BuildLevel(structure, table, CatalogItems);
}

}  // namespace vta
