// The content catalog parser: items and containers from the catalog JSON, its structure and its faults.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "content/manager/VTContentCatalog.h"

namespace vta::test {
namespace {

// Builds small catalog documents as strings, passes each to a VTContentCatalog and checks the
// object tree that comes out, or the exception. A full document has a flat item list, which
// defines things by id, and a structure, which places those ids in nested lists. Catalog joins the
// two parts, ContainerChain generates deep ones, and As turns the shared base pointers into the
// concrete type a test looks at. The tests share only the constant locale, so their order does not
// matter.
const Locale kLocale("en-US");

// Both parts are pasted in as raw JSON. An empty string leaves its key out altogether, which
// differs from passing "[]": Catalog("", "[]", 5) gives
// {"result":{"timestamp":5,"catalogstructure":[]}}.
std::string Catalog(const std::string& items, const std::string& structure, int timestamp = 77) {
  std::string result = R"({"result":{"timestamp":)" + std::to_string(timestamp);
  if (!items.empty()) result += R"(,"catalogitems":)" + items;
  if (!structure.empty()) result += R"(,"catalogstructure":)" + structure;
  return result + "}}";
}

// Gives null when the item is null or of another type, so a wrong type shows up as a failed
// assertion. The result shares ownership of the item with the catalog.
template <class T>
std::shared_ptr<T> As(const CatalogItemPtr& item) {
  return std::dynamic_pointer_cast<T>(item);
}

TEST(ContentCatalogTest, ItemsAreBuiltByTypeWithTheirFields) {
  const std::string items = R"([
    {"itemType":200,"id":1,"title":"Videos","englishTitle":"Videos EN","containerType":10,"is_thematic_channel":true,
     "backgroundImageURL":"bg.png","link":"ignored","ImageURL":"img","LogoImageURL":"logo"},
    {"itemType":100,"id":2,"title":"Story","contentID":5,"playroomID":"shelf_1","link":"story.json","age":4,
     "is_new":true,"smallImageURL":"s","detailImageURL":"d","description":"A tale"},
    {"itemType":300,"id":3,"link":"video.m3u8"},
    {"itemType":999,"id":4,"link":"other"},
    {"id":5}])";
  // The top level names 1, 2, 4 and 5, so those are indexes 0 to 3 below. Item 3 is only a child
  // of 1, hence four entries from five items.
  const std::string structure = R"([{"id":1,"referenceList":[{"id":3}]},{"id":2},{"id":4},{"id":5}])";
  VTContentCatalog catalog(Catalog(items, structure), kLocale);

  EXPECT_EQ(catalog.TimeStamp, 77);
  EXPECT_EQ(catalog.Locale.ToString(), kLocale.ToString());
  ASSERT_EQ(catalog.CatalogItems.size(), 4u);

  auto container = As<CatalogContainer>(catalog.CatalogItems[0]);
  ASSERT_TRUE(container);
  EXPECT_EQ(container->ItemType(), CatalogItemType::Container);
  EXPECT_EQ(container->ContainerType, CatalogContainerType::Video);
  EXPECT_TRUE(container->IsThematicChannel);
  EXPECT_EQ(container->BackgroundImageUrl, "bg.png");
  EXPECT_EQ(container->Link(), "");  // a container never has a link
  EXPECT_EQ(container->EnglishTitle(), "Videos EN");
  EXPECT_EQ(container->ImageURL(), "img");
  EXPECT_EQ(container->LogoURL(), "logo");
  ASSERT_EQ(container->CatalogItems.size(), 1u);
  EXPECT_EQ(container->CatalogItems[0]->ItemType(), CatalogItemType::Video);

  auto content = As<CatalogContent>(catalog.CatalogItems[1]);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->ContentID, 5);
  EXPECT_EQ(content->PlayRoomID(), "shelf_1");
  EXPECT_EQ(content->Link(), "story.json");
  EXPECT_EQ(content->Age(), 4);
  EXPECT_TRUE(content->IsNew());
  EXPECT_EQ(content->SmallImageURL(), "s");
  EXPECT_EQ(content->DetailImageURL(), "d");
  EXPECT_EQ(content->Description(), "A tale");

  // Any type other than content and container is a video, also a missing one.
  for (size_t i : {2u, 3u}) {
    // Index 2 is id 4 with the unknown type 999; index 3 is id 5, which has no type.
    EXPECT_TRUE(As<CatalogVideo>(catalog.CatalogItems[i])) << i;
    EXPECT_EQ(catalog.CatalogItems[i]->ItemType(), CatalogItemType::Video);
  }
  EXPECT_EQ(catalog.CatalogItems[2]->Link(), "other");
  // Id 5 carries no title, and a missing text reads as empty instead of failing the parse.
  EXPECT_EQ(catalog.CatalogItems[3]->Title(), "");
}

TEST(ContentCatalogTest, StructureListsEachIdOncePerListAndSharesItems) {
  const std::string items = R"([{"itemType":200,"id":1},{"itemType":300,"id":2},{"itemType":300,"id":3},
                                {"itemType":200,"id":4},{"itemType":300,"id":9}])";
  // Container 1 is referenced twice (its children gathered, each once); 2 twice in one list; 4 holds 2 too;
  // 9 is listed but referenced nowhere.
  const std::string structure = R"([{"id":1,"referenceList":[{"id":2},{"id":2}]},
                                    {"id":4,"referenceList":[{"id":2}]},
                                    {"id":1,"referenceList":[{"id":3},{"id":2}]}])";
  VTContentCatalog catalog(Catalog(items, structure), kLocale);
  // The top-level references 1, 4 and 1 again leave two entries. Defining item 9 is not enough to
  // place it.
  ASSERT_EQ(catalog.CatalogItems.size(), 2u);
  auto first = As<CatalogContainer>(catalog.CatalogItems[0]);
  auto second = As<CatalogContainer>(catalog.CatalogItems[1]);
  ASSERT_TRUE(first && second);
  // The first list, 2 and 2, shrinks to one child. Item 3 is named only by the repeated reference
  // in the same list, so it must not appear.
  ASSERT_EQ(first->CatalogItems.size(), 1u);  // the second reference of 1 is skipped with its list
  EXPECT_EQ(first->CatalogItems[0]->ID(), 2);
  ASSERT_EQ(second->CatalogItems.size(), 1u);
  // Compares addresses, not ids: equal copies of item 2 would fail here.
  EXPECT_EQ(second->CatalogItems[0].get(), first->CatalogItems[0].get());  // the same object
}

TEST(ContentCatalogTest, ContainerReferencedInTwoListsGathersBothChildLists) {
  const std::string items = R"([{"itemType":200,"id":1},{"itemType":200,"id":2},{"itemType":200,"id":3},
                                {"itemType":300,"id":10},{"itemType":300,"id":11}])";
  const std::string structure = R"([{"id":2,"referenceList":[{"id":1,"referenceList":[{"id":10}]}]},
                                    {"id":3,"referenceList":[{"id":1,"referenceList":[{"id":11},{"id":10}]}]}])";
  VTContentCatalog catalog(Catalog(items, structure), kLocale);
  // Reaches container 1 through container 2, yet expects child 11, which only the reference under
  // container 3 names. The lists 10 and 11, 10 merge in order of first appearance to 10, 11.
  auto shared = As<CatalogContainer>(As<CatalogContainer>(catalog.CatalogItems[0])->CatalogItems[0]);
  ASSERT_TRUE(shared);
  ASSERT_EQ(shared->CatalogItems.size(), 2u);
  EXPECT_EQ(shared->CatalogItems[0]->ID(), 10);
  EXPECT_EQ(shared->CatalogItems[1]->ID(), 11);
}

TEST(ContentCatalogTest, MissingPartsGiveAnEmptyCatalog) {
  struct Case {
    const char* name;
    std::string json;
    int timestamp;
  };
  // In "no items" the structure names an id that nothing defines, yet the result is an empty
  // catalog, unlike the unknown reference below, where an item list is present. Without a result
  // the timestamp is 0.
  const Case cases[] = {
      {"no structure", Catalog(R"([{"itemType":300,"id":1}])", "", 5), 5},
      {"no items", Catalog("", R"([{"id":1}])", 6), 6},
      {"empty structure", Catalog(R"([{"itemType":300,"id":1}])", "[]", 7), 7},
      {"no result", "{}", 0},
  };
  for (const Case& c : cases) {
    VTContentCatalog catalog(c.json, kLocale);
    EXPECT_TRUE(catalog.CatalogItems.empty()) << c.name;
    EXPECT_EQ(catalog.TimeStamp, c.timestamp) << c.name;
  }
  VTContentCatalog empty(kLocale);
  EXPECT_TRUE(empty.CatalogItems.empty());
}

TEST(ContentCatalogTest, BrokenCatalogsFailWithAnError) {
  // The repeated id fails although its two items differ in type, and the third entry puts the
  // unknown id in a nested list instead of at the top.
  const std::string broken[] = {
      Catalog(R"([{"itemType":300,"id":1},{"itemType":100,"id":1}])", R"([{"id":1}])"),  // repeated id
      Catalog(R"([{"itemType":300,"id":1}])", R"([{"id":2}])"),                         // unknown reference
      Catalog(R"([{"itemType":200,"id":1}])", R"([{"id":1,"referenceList":[{"id":8}]}])"),
      "not json",
  };
  for (const std::string& json : broken) EXPECT_THROW(VTContentCatalog(json, kLocale), std::runtime_error) << json;
}

// `count` containers with ids 1..count, each inside the one before it: nested references when `nested`,
// else one top-level reference per container naming the next as its child.
std::string ContainerChain(int count, bool nested) {
  std::string items = "[";
  for (int id = 1; id <= count; ++id) items += (id > 1 ? "," : "") + std::string(R"({"itemType":200,"id":)") + std::to_string(id) + "}";
  items += "]";
  std::string structure;
  if (nested) {
    // Opens every level first and then closes them all, so a count of 2 gives
    // {"id":1,"referenceList":[{"id":2,"referenceList":[]}]}.
    for (int id = 1; id <= count; ++id) structure += R"({"id":)" + std::to_string(id) + R"(,"referenceList":[)";
    for (int id = 1; id <= count; ++id) structure += "]}";
  } else {
    // Stops at count - 1, as the last container has no child to name. A count of 3 gives 1 holding
    // 2, then 2 holding 3.
    for (int id = 1; id < count; ++id)
      structure += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"referenceList":[{"id":)" +
                   std::to_string(id + 1) + "}]}";
  }
  return Catalog(items, "[" + structure + "]");
}

TEST(ContentCatalogTest, ContainersWithinThemselvesOrNestedBeyondAnyNeedAreRefused) {
  struct Case {
    const char* what;
    std::string json;
    const char* error;
  };
  // In the flat chain the JSON itself stays shallow; the depth arises only once the references are
  // joined, so limiting the nesting of the text would not catch it.
  const Case cases[] = {
      {"100000 nested levels", ContainerChain(100000, true), "deeper than 64"},
      {"a chain of 65 built from flat references", ContainerChain(65, false), "deeper than 64"},
      {"a container listing itself", Catalog(R"([{"itemType":200,"id":1}])", R"([{"id":1,"referenceList":[{"id":1}]}])"),
       "inside itself"},
      {"two containers holding each other",
       Catalog(R"([{"itemType":200,"id":1},{"itemType":200,"id":2}])",
               R"([{"id":1,"referenceList":[{"id":2}]},{"id":2,"referenceList":[{"id":1}]}])"),
       "inside itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written out instead of EXPECT_THROW because the message must be checked too, to tell a depth
    // error from a cycle.
    try {
      VTContentCatalog catalog(c.json, kLocale);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  // 64 levels are still a catalog.
  for (bool nested : {true, false}) {
    VTContentCatalog deepest(ContainerChain(64, nested), kLocale);
    // Points at a list entry owned by the catalog, so the walk is valid only while deepest lives.
    const CatalogItemPtr* level = &deepest.CatalogItems.at(0);
    // Starts at 1 for the top container: 64 containers take 63 steps down, and the walk ends at
    // the one without children.
    int depth = 1;
    while (auto container = As<CatalogContainer>(*level)) {
      if (container->CatalogItems.empty()) break;
      level = &container->CatalogItems[0];
      ++depth;
    }
    EXPECT_EQ(depth, 64) << (nested ? "nested" : "flat");
  }
}

}  // namespace
}  // namespace vta::test
