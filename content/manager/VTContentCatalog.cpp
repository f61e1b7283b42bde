/*
 * Turns the catalog JSON into lists of shared items. The constructor parses the flat
 * "catalogitems" into a table by id, BuildStructure then links those same objects into the top
 * list and the containers' lists, and CheckContainerNesting inspects the finished links for cycles
 * and overlong chains. The order matters: references can only be resolved against a complete
 * table, and nesting can only be judged once the links exist. The video helpers at the end work on
 * the link text, in one case compared with a setting.
 */
#include "content/manager/VTContentCatalog.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>

#include "engine/io/Json.h"
#include "engine/io/Settings.h"

namespace vta {
namespace {

using ItemTable = std::map<int, CatalogItemPtr>;

int Int(const engine::JsonNode& n, const char* key) { return static_cast<int>(n[key].AsInt(0)); }
// Anything other than a JSON string, a number for instance, gives an empty text instead of an
// error.
std::string Text(const engine::JsonNode& n, const char* key) { return n[key].IsString() ? n[key].AsString() : ""; }
bool Flag(const engine::JsonNode& n, const char* key) { return n[key].AsBool(false); }

template <class T>
std::shared_ptr<T> MakeItem(const engine::JsonNode& n, std::string link) {
  // The order must match the BaseCatalogItem constructor, which takes the detail image before the
  // small one. Neighbouring strings swapped by mistake would still compile.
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
    // Every type other than 100 and 200 ends up here, so an unknown type becomes a video and is
    // not refused.
    default:
      return MakeItem<CatalogVideo>(n, Text(n, "link"));
  }
}

// Deeper than any catalog needs (channels hold categories, which hold items), shallow enough for every
// walk over the catalog, and for freeing it, to stay well within the stack.
constexpr size_t kMaxContainerDepth = 64;

// Builds the top level and, depth first, every container's children. The nesting of the references is
// walked with a stack of its own, so no answer can be nested too deeply for it.
void BuildStructure(const engine::JsonNode& structure, const ItemTable& table, std::vector<CatalogItemPtr>& top) {
  // One reference list being walked: `next` is the index of the reference to read next, `list` the
  // place its items go. The pointer stays good while the stack grows, because it points at the
  // caller's vector or into a container that the table keeps alive.
  struct Level {
    engine::JsonNode references;
    size_t next;
    std::vector<CatalogItemPtr>* list;
  };
  std::vector<Level> stack;
  if (structure.IsArray()) stack.push_back({structure, 0, &top});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.references.Size()) {
      stack.pop_back();
      continue;
    }
    // The index moves on before any descent, so when the children's level is popped the walk
    // resumes with the following sibling.
    const engine::JsonNode reference = level.references.At(level.next++);
    std::vector<CatalogItemPtr>& list = *level.list;
    const int id = Int(reference, "id");
    auto found = table.find(id);
    if (found == table.end())
      throw std::runtime_error("The catalog structure references the unknown item id " + std::to_string(id));
    // Only this list is searched. An item already placed in another list is added here too, as the
    // same shared object.
    const bool listed = std::any_of(list.begin(), list.end(), [id](const CatalogItemPtr& item) { return item->ID() == id; });
    if (listed) continue;
    list.push_back(found->second);
    const engine::JsonNode children = reference["referenceList"];
    if (auto container = std::dynamic_pointer_cast<CatalogContainer>(found->second); container && children.IsArray())
      stack.push_back({children, 0, &container->CatalogItems});  // `level` is not used after this
  }
}

// The containers inside containers must form no cycle (a container within itself, at any depth) and no
// chain deeper than kMaxContainerDepth. Kahn's order over the containers finds both without recursion.
void CheckContainerNesting(const ItemTable& table) {
  // Counts the links by which containers hold a container; the top level does not count as a
  // parent.
  std::map<const CatalogContainer*, size_t> parents;
  std::map<const CatalogContainer*, size_t> depth;
  std::vector<const CatalogContainer*> containers;
  for (const auto& [id, item] : table) {
    if (auto* container = dynamic_cast<const CatalogContainer*>(item.get())) {
      containers.push_back(container);
      parents.emplace(container, 0);
    }
  }
  for (const CatalogContainer* container : containers)
    for (const CatalogItemPtr& child : container->CatalogItems)
      if (auto* inner = dynamic_cast<const CatalogContainer*>(child.get())) ++parents[inner];
  std::vector<const CatalogContainer*> ready;
  // Containers that no other container holds start the order, at depth 1.
  for (const CatalogContainer* container : containers)
    if (parents[container] == 0) ready.push_back(container), depth[container] = 1;
  size_t ordered = 0;
  while (!ready.empty()) {
    const CatalogContainer* container = ready.back();
    ready.pop_back();
    ++ordered;
    const size_t own = depth[container];
    // A chain of 64 containers passes, the 65th level throws.
    if (own > kMaxContainerDepth)
      throw std::runtime_error("The catalog nests containers deeper than " + std::to_string(kMaxContainerDepth) +
                               " levels");
    for (const CatalogItemPtr& child : container->CatalogItems) {
      auto* inner = dynamic_cast<const CatalogContainer*>(child.get());
      if (!inner) continue;
      // Keeps the longest chain. If A holds B and C, and B holds C, then A has depth 1, C first
      // gets 2 from A and then 3 from B. C becomes ready only after its last parent, so its depth
      // is final when it is taken.
      depth[inner] = std::max(depth[inner], own + 1);
      if (--parents[inner] == 0) ready.push_back(inner);
    }
  }
  // Containers on a cycle wait for each other and never reach zero parents. If X holds Y and Y
  // holds X, both counts start at 1, nothing becomes ready, and 0 ordered against 2 containers
  // reveals it.
  if (ordered != containers.size())
    throw std::runtime_error("The catalog structure puts a container inside itself");
}

}  // namespace

VTContentCatalog::VTContentCatalog(const std::string& json, vta::Locale locale) : Locale(std::move(locale)) {
  std::optional<engine::JsonNode> root = engine::JsonNode::TryParse(json);
  if (!root) throw std::runtime_error("The catalog is not JSON");
  const engine::JsonNode result = (*root)["result"];
  TimeStamp = Int(result, "timestamp");
  const engine::JsonNode items = result["catalogitems"];
  const engine::JsonNode structure = result["catalogstructure"];
  // With either list missing the catalog stays empty but keeps its timestamp; this is not treated
  // as an error.
  if (!result.Has("catalogitems") || !result.Has("catalogstructure")) return;

  ItemTable table;
  for (size_t i = 0; i < items.Size(); ++i) {
    CatalogItemPtr item = ParseItem(items.At(i));
    // The table takes a copy of the pointer, so `item` can still supply the id for the message
    // when the insertion is refused.
    if (!table.emplace(item->ID(), item).second)
      throw std::runtime_error("The catalog lists the item id " + std::to_string(item->ID()) + " twice");
  }
  try {
    BuildStructure(structure, table, CatalogItems);
    CheckContainerNesting(table);
  } catch (...) {
    // A refused structure may hold containers that hold each other: part them so that all is freed.
    for (auto& [id, item] : table)
      if (auto container = std::dynamic_pointer_cast<CatalogContainer>(item)) container->CatalogItems.clear();
    CatalogItems.clear();
    throw;
  }
}

std::string CatalogVideo::FileFormOf(const std::string& link) {
  static constexpr std::string_view from = "m3u8", to = "mp4";
  std::string text = link;
  // The search resumes behind the inserted text, so each occurrence is replaced once:
  // "a.m3u8?b=m3u8" becomes "a.mp4?b=mp4".
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

bool CatalogVideo::Is360() const { return Link().find("video=360") != std::string::npos; }

bool CatalogVideo::IsDRMProtectedVideo() const {
  std::string base = engine::Settings::GetString("video.protectedHostBase");
  // A prefix test. The check for an empty setting is needed because every link begins with the
  // empty text and would otherwise count as protected.
  return !base.empty() && Link().rfind(base, 0) == 0;
}

}  // namespace vta
