// SurpriseLand's store against a scripted host: the opening choice, island loading, star claims, star
// prices, throttled saves and the island's detail levels.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppRegistration.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/model/ContentInfo.h"
#include "content/surprises/SurpriseData.h"
#include "content/surprises/SurpriseStore.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/accounts/Child.h"
#include "shell/ShellTemplates.h"
#include "shell/VTMainMenu.h"
#include "shell/navigation/AppNavigationStore.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLIsland.h"
#include "surpriseland/SLSaveData.h"
#include "surpriseland/SLStore.h"
#include "surpriseland/SurpriselandScene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ActionRecorder.h"
#include "tests/surpriseland/SurpriseSeed.h"

namespace vta {
namespace {

using test::ActionRecorder;

using VTExternal::VTExternalInterface;

// Drives SurpriseLand's store through dispatched actions while the fixture plays the host app. The
// host hooks do no work: they put awards, saves and closing data in lists and hold resource
// requests in a queue until Deliver answers the oldest. Game data, payload and surprise record
// must be set before Open, because the store reads them when it is created and in its first frame.
// Tests then dispatch actions and compare the store's state, the host's lists and the events that
// the log receives as the store's observer.
class SLStoreTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    // Home is left out because it needs no island to be loaded. The other four get a bare SLIsland
    // in place of their real scenery.
    for (IslandType island : {IslandType::Nature, IslandType::Creative, IslandType::City, IslandType::Fantasy}) {
      const std::string path = TemplatePath(island);
      // The island is captured by value because the builder runs later, when the template is
      // instantiated and the loop variable is gone.
      Eng().Templates().Register(path, [island](engine::SceneObject& root) {
        root.AddComponent<SLIsland>()->m_IslandType = island;
      });
    }
    auto& host = VTExternalInterface::Instance();
    // Reads gameData at the moment of the call, so a test can set the text up to the point where
    // it creates the store.
    host.GetAppContext = [this] {
      VTExternal::VTAppContextData context;
      context.GameData = gameData;
      return context;
    };
    // Only queues the request. That lets a test look at the store while a load is still pending
    // and choose what the load returns.
    host.LoadResourceAsync = [this](const std::string& name, std::function<void(VTExternal::HostObject)> onLoaded) {
      requests.emplace_back(name, std::move(onLoaded));
    };
    host.ClearMemory = [this] { ++clearMemory; };
    host.AddStars = [this](int amount, const std::string& reason) { awarded.emplace_back(amount, reason); };
    host.UpdateContentGameData = [this](const std::string& data) { saves.push_back(data); };
    host.CloseExternalApp = [this](const std::string& data) { closed.push_back(data); };
  }

  void TearDown() override {
    // Some tests destroy the store themselves and leave m_store pointing at the old object, so the
    // pointer is used only while a store instance exists.
    if (m_store && SLStore::InstanceExists()) m_store->UnregisterObserver(&log);
    auto& host = VTExternalInterface::Instance();
    // The hooks capture this fixture but live in a singleton, so they must be emptied before the
    // fixture is gone.
    host.GetAppContext = nullptr;
    host.LoadResourceAsync = nullptr;
    host.ClearMemory = nullptr;
    host.AddStars = nullptr;
    host.UpdateContentGameData = nullptr;
    host.CloseExternalApp = nullptr;
    Child::SetCurrent(nullptr);
    // Drops settings made by a test, such as the device memory of the detail level test, which
    // would otherwise carry over.
    engine::Settings::ClearOverrides();
    EngineFixture::TearDown();
  }

  // Where the island's template is registered, for example "SurpriseLand/Island3" for City. The
  // store learns this path from the text of the loaded asset.
  static std::string TemplatePath(IslandType island) {
    return "SurpriseLand/Island" + std::to_string(static_cast<int>(island));
  }
  // The name the store asks the host for, for example "Island_3" for City. It differs from the
  // template path on purpose: one is requested, the other is what the answer contains.
  static std::string ResourceName(IslandType island) { return "Island_" + std::to_string(static_cast<int>(island)); }

  // Puts the payload in new active content. It has effect on the opening choice only when called
  // before Open.
  void SetPayload(std::any payload) {
    auto content = std::make_shared<ContentInfo>();
    content->Payload = std::move(payload);
    AppNavigationStore::Instance().ActiveContent = content;
  }

  // Creates the store (its save data is read now) and runs its first frame (the opening choice).
  SLStore& Open() {
    m_store = engine::SceneObject::Create("SLStore")->AddComponent<SLStore>();
    // The table must be filled before the first frame, as the opening choice may request an island
    // in that frame.
    for (IslandType island : {IslandType::Nature, IslandType::Creative, IslandType::City, IslandType::Fantasy})
      m_store->m_IslandTemplates.Add({island, ResourceName(island)});
    // Registered before the first frame so that the events of the opening choice are logged too.
    m_store->RegisterObserver(&log);
    TickFrames(1);
    return *m_store;
  }

  // Answers the oldest template request with a text asset naming `path` (the island's own by default).
  void Deliver(std::string path = {}) {
    // An assertion in a helper leaves only the helper, so a missing request marks the test as
    // failed but the test goes on.
    ASSERT_FALSE(requests.empty());
    auto [name, onLoaded] = std::move(requests.front());
    // The entry leaves the queue before its callback runs, so whatever the callback requests is
    // waiting for the next Deliver.
    requests.pop_front();
    if (path.empty()) {
      for (IslandType island : {IslandType::Nature, IslandType::Creative, IslandType::City, IslandType::Fantasy})
        if (name == ResourceName(island)) path = TemplatePath(island);
    }
    // The line break at the end mimics a text file; the store has to strip it, as its loaded
    // template is later compared with the bare path.
    onLoaded(std::make_shared<std::string>(path + "\n"));
    TickFrames(1);  // the island starts
  }

  void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

  // Opens on an island by the main menu's payload and lets it load.
  SLStore& OpenOn(IslandType island) {
    // Sets the payload, opens and delivers, in that order. It does not suit Home, which makes no
    // request for Deliver to answer.
    SetPayload(island);
    SLStore& store = Open();
    Deliver();
    return store;
  }

  // The saved surprise record with surprise 31 on City, and the promotions given as (island, start).
  void SeedSurprises(const std::vector<std::pair<IslandType, bool>>& promotions) {
    // Builds the two parallel lists of the saved dictionary, keyed by island number. Nature
    // without and Fantasy with a starting point give keys "1,4" and two value objects in the same
    // order. It must run before the store opens.
    std::string keys, values;
    for (const auto& [island, start] : promotions) {
      if (!keys.empty()) keys += ",", values += ",";
      keys += std::to_string(static_cast<int>(island));
      values += "{\"_IslandType\":" + std::to_string(static_cast<int>(island)) +
                ",\"_IsStartingPoint\":" + (start ? "true" : "false") + "}";
    }
    test::WriteGuestSurprises(DataDir(), "\"keys\":[31],\"values\":[{\"_SurpriseID\":31,\"_IslandType\":3}]",
                              "\"keys\":[" + keys + "],\"values\":[" + values + "]");
  }

  // A current child owning surprise 31 with this record.
  std::shared_ptr<ChildSurpriseData> OwnSurprise(int level, bool visible, bool justUnlocked) {
    // Returns the record as looked up through the child, so that a test can see what the store
    // changes in it, such as the JustUnlocked flag.
    auto record = std::make_shared<ChildSurpriseData>();
    record->Level = level;
    record->IsVisible = visible;
    record->JustUnlocked = justUnlocked;
    std::shared_ptr<Child> child = test::OwnSurprises({{31, record}});
    return child->GetSurpriseData(31);
  }

  std::string gameData;
  // Pending resource requests, oldest first: the name that was asked for and the callback that
  // takes the answer.
  std::deque<std::pair<std::string, std::function<void(VTExternal::HostObject)>>> requests;
  int clearMemory = 0;
  std::vector<std::pair<int, std::string>> awarded;
  std::vector<std::string> saves;
  std::vector<std::string> closed;
  // Observes the store and so sees the events it emits. An ActionRecorder that is attached instead
  // sees the actions that are dispatched.
  ActionRecorder log;
  // Not owned: the component belongs to its scene object and goes when that is destroyed.
  SLStore* m_store = nullptr;
};

// ---- save data ----------------------------------------------------------------------------------------

TEST(SLSaveDataTest, UnreadableOrMissingGameDataGivesNothing) {
  // Besides empty and broken text, two keys with a single value are refused, because the lists
  // belong together by position. The answer is null and not an empty set, so the caller can tell
  // that there was nothing to read.
  for (const char* text : {"", "   ", "not json", "{\"keys\":[1,2],\"values\":[{}]}", "[1,2"}) {
    EXPECT_EQ(SLSaveData::Parse(text), nullptr) << text;
  }
}

TEST(SLSaveDataTest, SavedEntriesAreKeptAndOnlyMissingIslandsAdded) {
  auto data = SLSaveData::Parse(
      R"({"keys":[1,0,3],"values":[{"StarList":[3,7],"SurpriseStarCost":60},{"StarList":[9],"SurpriseStarCost":50},null]})");
  ASSERT_NE(data, nullptr);
  // The saved text holds Nature, Home and City, so Creative and Fantasy are added, which makes
  // five. Entries already present keep their stars and prices.
  data->AddMissingIslands();
  EXPECT_EQ(data->size(), 5u);
  EXPECT_EQ(data->Find(IslandType::Nature)->StarList, (std::vector<int>{3, 7}));
  EXPECT_EQ(data->Find(IslandType::Nature)->SurpriseStarCost, 60);
  EXPECT_EQ(data->Find(IslandType::Home)->StarList, (std::vector<int>{9}));
  ASSERT_NE(data->Find(IslandType::City), nullptr);  // written as null: a fresh entry
  EXPECT_EQ(data->Find(IslandType::City)->SurpriseStarCost, 50);
  EXPECT_TRUE(data->Find(IslandType::Fantasy)->StarList.empty());

  // Writing and reading back must lose nothing, including the entries that were just added.
  auto back = SLSaveData::Parse(data->ToJson());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Find(IslandType::Nature)->StarList, (std::vector<int>{3, 7}));
  EXPECT_EQ(back->size(), 5u);
}

TEST_F(SLStoreTest, FirstOpeningHasFourFreshIslandsAndNoHome) {
  // Unreadable data is treated like no data: both texts must end in the same fresh set of islands.
  for (const char* text : {"", "garbage"}) {
    gameData = text;
    SLStore& store = Open();
    const SLSaveData& data = store.SaveData();
    EXPECT_EQ(data.size(), 4u) << text;
    EXPECT_EQ(data.Find(IslandType::Home), nullptr);
    for (IslandType island : {IslandType::Nature, IslandType::City, IslandType::Creative, IslandType::Fantasy}) {
      ASSERT_NE(data.Find(island), nullptr);
      EXPECT_TRUE(data.Find(island)->StarList.empty());
      EXPECT_EQ(data.Find(island)->SurpriseStarCost, 50);
    }
    // The saved JSON is the keys/values pair of lists with the record's own field names.
    engine::JsonNode json = engine::JsonNode::Parse(data.ToJson());
    ASSERT_TRUE(json.Has("keys"));
    ASSERT_TRUE(json.Has("values"));
    EXPECT_TRUE(json["values"].At(0).Has("StarList"));
    EXPECT_TRUE(json["values"].At(0).Has("SurpriseStarCost"));
    // Written in the order the islands were added: Nature, City, Creative, Fantasy.
    std::vector<int> keys;
    for (size_t i = 0; i < json["keys"].Size(); ++i) keys.push_back(static_cast<int>(json["keys"].At(i).AsInt()));
    EXPECT_EQ(keys, (std::vector<int>{1, 3, 2, 4}));
    // The log outlives this store, and the next pass needs a new store that reads its own game
    // data, so the old one is detached and destroyed at once.
    store.UnregisterObserver(&log);
    engine::DestroyImmediate(&store.Object());
  }
}

// ---- opening choice -----------------------------------------------------------------------------------

TEST_F(SLStoreTest, WithoutPayloadOrPromotionTheMapShowsWithoutEvent) {
  SLStore& store = Open();
  EXPECT_EQ(store.State(), SurpriseLandState::MapNavigation);
  // Home is also the value while no island has been loaded, so it does not by itself mean that the
  // player is at Home.
  EXPECT_EQ(store.LoadedIsland(), IslandType::Home);
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(log.events.empty());
}

TEST_F(SLStoreTest, OpeningOnHomeNeedsNoIsland) {
  SetPayload(IslandType::Home);
  SLStore& store = Open();
  EXPECT_EQ(store.State(), SurpriseLandState::IslandNavigation);
  EXPECT_TRUE(requests.empty());
  // Though nothing had to be loaded, the finished event is still sent, so listeners can rely on it
  // for Home as for the other islands.
  auto loaded = log.Events<SLIslandFinishedLoading>();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0]->Teleport);
  EXPECT_EQ(loaded[0]->SurpriseInfo, nullptr);
}

TEST_F(SLStoreTest, OpeningOnAnIslandLoadsItAndSharesItsClaimedStars) {
  // City was saved with star 4 claimed and a price of 70, which lets the test tell loaded values
  // from the fresh ones, an empty list and 50.
  gameData = R"({"keys":[3],"values":[{"StarList":[4],"SurpriseStarCost":70}]})";
  SetPayload(IslandType::City);
  SLStore& store = Open();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().first, ResourceName(IslandType::City));
  EXPECT_EQ(store.State(), SurpriseLandState::Setup);  // until the island starts
  Deliver();

  EXPECT_EQ(store.State(), SurpriseLandState::IslandNavigation);
  ASSERT_NE(store.CurrentIsland(), nullptr);
  EXPECT_EQ(store.CurrentIsland()->IslandType(), IslandType::City);
  EXPECT_EQ(store.LoadedIslandTemplate(), TemplatePath(IslandType::City));
  EXPECT_EQ(store.SurpriseStarCost(), 70);
  auto loaded = log.Events<SLIslandFinishedLoading>();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0]->Teleport);
  // Memory is freed when an island replaces another, and here there was none before.
  EXPECT_EQ(clearMemory, 0);

  // The arguments are the star's number, its amount and the reason. The number 8 joins the list,
  // while the amount 5 goes to the host as the award.
  Dispatch(std::make_shared<SLClaimStar>(8, 5, "Star"));
  ASSERT_NE(store.CurrentIsland()->ClaimedStars(), nullptr);
  // The island sees the new claim next to the saved star 4 without being loaded again, so the two
  // work on the same list.
  EXPECT_EQ(*store.CurrentIsland()->ClaimedStars(), (std::vector<int>{4, 8}));
}

TEST_F(SLStoreTest, FirstStartingPromotionInListOrderChoosesTheIsland) {
  // Nature comes first but is no starting point, so it is passed over. Fantasy and Creative both
  // qualify, and the earlier one in the list wins.
  SeedSurprises({{IslandType::Nature, false}, {IslandType::Fantasy, true}, {IslandType::Creative, true}});
  Open();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().first, ResourceName(IslandType::Fantasy));
}

TEST_F(SLStoreTest, PromotionOrderIsTheListsNotTheIslandNumbers) {
  // City is number 3 and Nature number 1. Choosing by island number would open Nature, so this
  // order shows that the list's order decides.
  SeedSurprises({{IslandType::City, true}, {IslandType::Nature, true}});
  Open();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().first, ResourceName(IslandType::City));
}

// The promotions as the surprise record merges a catalog answer and saves it itself.
TEST_F(SLStoreTest, AfterACatalogMergeTheFirstStartingPromotionStillChooses) {
  SvSurpriseData answer;
  answer.Timestamp = "5";
  for (auto [island, start] : {std::pair{IslandType::Nature, false}, {IslandType::Fantasy, true},
                               {IslandType::Creative, true}, {IslandType::City, true}}) {
    SvPromotion promotion;
    promotion.IslandType = static_cast<int>(island);
    promotion.IsStartingPoint = start;
    answer.Promotions.push_back(promotion);
  }
  SurpriseData record;
  // The same folder and file name as the guest's saved record, so the surprise store reads back
  // what this record writes.
  record.SetFilePath(SurpriseStore::FolderName, std::string(SurpriseStore::FileName) + "_Guest");
  record.Update(answer, "us");
  // Created only after the merge has written the file, so that it loads the merged promotions.
  SurpriseStore::Instance();
  Open();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().first, ResourceName(IslandType::Fantasy));
}

TEST_F(SLStoreTest, PromotionsWithoutStartingPointShowTheMap) {
  // A promotion alone does not choose an island; it also has to be marked as a starting point.
  SeedSurprises({{IslandType::Nature, false}});
  SLStore& store = Open();
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(store.State(), SurpriseLandState::MapNavigation);
}

// A surprise handed over by the camera service opens its island only when the child owns it.
TEST_F(SLStoreTest, HandedOverSurpriseOpensItsIslandOnlyWhenOwned) {
  // One handed-over surprise and what the child knows of it. When hasRecord is false, level and
  // visible are not used, as no child is set up.
  struct Case {
    const char* name;
    bool hasRecord;
    int level;
    bool visible;
    int surpriseID;
    bool opensIsland;
  };
  // Either a level above 0 or visibility counts as owning the surprise. A record with neither, a
  // missing record and a surprise that is not in the catalog all end on the map.
  for (const Case& c : {Case{"level", true, 1, false, 31, true}, Case{"visible", true, 0, true, 31, true},
                        Case{"not owned", true, 0, false, 31, false}, Case{"no record", false, 1, true, 31, false},
                        Case{"unknown surprise", true, 1, true, 99, false}}) {
    SCOPED_TRACE(c.name);
    SeedSurprises({});
    if (c.hasRecord) OwnSurprise(c.level, c.visible, false);
    auto state = std::make_shared<SvSurpriseState>();
    state->SurpriseID = c.surpriseID;
    SetPayload(state);
    // Requests and events of the previous case would otherwise be counted in this one.
    requests.clear();
    log.events.clear();
    SLStore& store = Open();
    if (c.opensIsland) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests.front().first, ResourceName(IslandType::City));
      Deliver();
      auto loaded = log.Events<SLIslandFinishedLoading>();
      ASSERT_EQ(loaded.size(), 1u);
      ASSERT_NE(loaded[0]->SurpriseInfo, nullptr);
      EXPECT_EQ(loaded[0]->SurpriseInfo->SurpriseID(), 31);
      // With a surprise to show, the event names it and does not ask for a teleport; an island
      // opened by payload alone does teleport.
      EXPECT_FALSE(loaded[0]->Teleport);
    } else {
      EXPECT_TRUE(requests.empty());
      EXPECT_EQ(store.State(), SurpriseLandState::MapNavigation);
      EXPECT_EQ(store.FocusedSurprised(), nullptr);
      // The ready action is what releases a surprise held for the island. No event may follow
      // here, which shows that the refused surprise was dropped and not kept back.
      Dispatch(std::make_shared<SLIslandReady>());
      EXPECT_TRUE(log.events.empty());  // nothing was held for the island
    }
    // Store and child are renewed in each case, as a child left over would own the surprise in the
    // case without a record.
    store.UnregisterObserver(&log);
    engine::DestroyImmediate(&store.Object());
    Child::SetCurrent(nullptr);
  }
}

TEST_F(SLStoreTest, JustUnlockedSurprisePlaysItsUnlockOnceAndClearsTheFlag) {
  SeedSurprises({});
  auto record = OwnSurprise(1, true, true);
  auto state = std::make_shared<SvSurpriseState>();
  state->SurpriseID = 31;
  SetPayload(state);
  Open();
  Deliver();
  Dispatch(std::make_shared<SLIslandReady>());
  // The second ready action must do nothing. The first one uses up the held surprise and clears
  // the flag in the child's record, so the unlock plays once.
  Dispatch(std::make_shared<SLIslandReady>());
  EXPECT_EQ(log.Events<SLUnlockSurprise>().size(), 1u);
  EXPECT_TRUE(log.Events<SLNavigateToSurprise>().empty());
  EXPECT_FALSE(record->JustUnlocked);
}

// Same route as for a new unlock, but with JustUnlocked false: the ready island leads to
// navigation and no unlock is played.
TEST_F(SLStoreTest, SurpriseAlreadyUnlockedIsNavigatedTo) {
  SeedSurprises({});
  OwnSurprise(2, true, false);
  auto state = std::make_shared<SvSurpriseState>();
  state->SurpriseID = 31;
  SetPayload(state);
  Open();
  Deliver();
  Dispatch(std::make_shared<SLIslandReady>());
  EXPECT_EQ(log.Events<SLNavigateToSurprise>().size(), 1u);
  EXPECT_TRUE(log.Events<SLUnlockSurprise>().empty());
}

// ---- islands ------------------------------------------------------------------------------------------

TEST_F(SLStoreTest, NavigatingToTheLoadedIslandTeleportsWithoutLoading) {
  SLStore& store = OpenOn(IslandType::Nature);
  // Clears the events of the opening load, so that the one counted below comes from the
  // navigation.
  log.events.clear();
  Dispatch(std::make_shared<SLNavigateToIsland>(IslandType::Nature));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(clearMemory, 0);
  auto loaded = log.Events<SLIslandFinishedLoading>();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0]->Teleport);
  EXPECT_EQ(store.State(), SurpriseLandState::IslandNavigation);
  EXPECT_EQ(saves.size(), 1u);  // navigation always saves
}

TEST_F(SLStoreTest, LoadingAnotherIslandReplacesTheOldOneAndFreesMemory) {
  SLStore& store = OpenOn(IslandType::Nature);
  // This reference becomes false once its object is destroyed, which is how the test sees that the
  // old island has gone.
  engine::Ref<SLIsland> first = store.CurrentIsland();
  log.events.clear();
  // Loading an island directly does not teleport, unlike navigating to one.
  Dispatch(std::make_shared<SLLoadIsland>(IslandType::Creative));
  ASSERT_EQ(requests.size(), 1u);
  Deliver();
  EXPECT_FALSE(first);
  ASSERT_NE(store.CurrentIsland(), nullptr);
  EXPECT_EQ(store.CurrentIsland()->IslandType(), IslandType::Creative);
  EXPECT_EQ(store.LoadedIsland(), IslandType::Creative);
  // Counts one call because a previous island was replaced; the opening load of Nature made none.
  EXPECT_EQ(clearMemory, 1);
  auto loaded = log.Events<SLIslandFinishedLoading>();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_FALSE(loaded[0]->Teleport);
}

TEST_F(SLStoreTest, IslandWithoutTemplateEntryLoadsNothing) {
  SLStore& store = Open();
  // Removes the entry after opening, so the island is a valid one that just has no resource to
  // request. The completion callback does not run either, so a caller must not wait for it.
  store.m_IslandTemplates.erase(IslandType::Fantasy);
  bool completed = false;
  store.LoadIsland(IslandType::Fantasy, [&] { completed = true; });
  TickFrames(2);
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(completed);
}

TEST_F(SLStoreTest, FailedTemplateLoadKeepsTheIslandAndShowsTheMap) {
  SLStore& store = OpenOn(IslandType::Nature);
  engine::Ref<SLIsland> first = store.CurrentIsland();
  Dispatch(std::make_shared<SLLoadIsland>(IslandType::City));
  // The host answers, but the text names a template that is not registered. The current island
  // must survive, since nothing can take its place.
  Deliver("NoSuchTemplate");
  EXPECT_TRUE(first);
  EXPECT_EQ(store.CurrentIsland(), first.Get());
  // After the failure the two values differ: the island object is still Nature, while the loaded
  // island is back to Home and the state to the map.
  EXPECT_EQ(store.LoadedIsland(), IslandType::Home);
  EXPECT_EQ(store.State(), SurpriseLandState::MapNavigation);
  EXPECT_EQ(log.Events<SLStateUpdated>().size(), 1u);
  EXPECT_GE(CountLogged(engine::LogLevel::Error, "did not load"), 1);
}

// ---- stars --------------------------------------------------------------------------------------------

TEST_F(SLStoreTest, AStarIsAwardedOnceAndUnforcedSavesAreThrottled) {
  SLStore& store = OpenOn(IslandType::City);
  Dispatch(std::make_shared<SLClaimStar>(5, 3, "Island Star"));
  Dispatch(std::make_shared<SLClaimStar>(5, 3, "Island Star"));
  Dispatch(std::make_shared<SLClaimStar>(6, 1, "Island Star"));
  ASSERT_EQ(awarded.size(), 2u);
  EXPECT_EQ(awarded[0], (std::pair<int, std::string>{3, "Island Star"}));
  EXPECT_EQ(awarded[1].first, 1);
  ASSERT_EQ(saves.size(), 1u);  // the first claim; the other two fell within the minute
  // The first save holds star 5 alone, since star 6 was claimed later and is kept in memory until
  // the next save.
  EXPECT_EQ(SLSaveData::Parse(saves[0])->Find(IslandType::City)->StarList, (std::vector<int>{5}));

  Dispatch(std::make_shared<SLNavigateToIsland>(IslandType::City));  // forced
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(SLSaveData::Parse(saves[1])->Find(IslandType::City)->StarList, (std::vector<int>{5, 6}));

  // The claim at 59 s after the forced save is still too early to save. Another 1.5 s makes 60.5
  // s, so the next claim writes.
  TickSeconds(59.0f);
  Dispatch(std::make_shared<SLClaimStar>(7, 1, "Island Star"));
  EXPECT_EQ(saves.size(), 2u);
  TickSeconds(1.5f);
  Dispatch(std::make_shared<SLClaimStar>(7, 1, "Island Star"));  // already held: no stars, still saves
  EXPECT_EQ(saves.size(), 3u);
  EXPECT_EQ(awarded.size(), 3u);
  EXPECT_EQ(store.SaveData().Find(IslandType::City)->StarList, (std::vector<int>{5, 6, 7}));
}

// Fresh save data has no entry for Home, so the first claim there has to create one before the
// star can be stored.
TEST_F(SLStoreTest, StarClaimedAtHomeMakesAHomeEntry) {
  SetPayload(IslandType::Home);
  SLStore& store = Open();
  Dispatch(std::make_shared<SLClaimStar>(2, 1, "Home Star"));
  ASSERT_NE(store.SaveData().Find(IslandType::Home), nullptr);
  EXPECT_EQ(store.SaveData().Find(IslandType::Home)->StarList, (std::vector<int>{2}));
}

TEST_F(SLStoreTest, SuccessfulPurchasesRaiseThePriceAndFailedOnesDoNot) {
  SLStore& store = OpenOn(IslandType::Fantasy);
  auto bubbleObject = engine::SceneObject::Create("Bubble");
  // A success clears the selected bubble, so one is selected first to give that check something to
  // clear.
  Dispatch(std::make_shared<SLSelectBubble>(bubbleObject, nullptr));
  EXPECT_EQ(store.CurrentBubble(), bubbleObject);
  EXPECT_EQ(log.Events<SLSelectedBubbleChanged>().size(), 1u);

  struct Step {
    bool success;
    int cost;
  };
  // Each success adds 10 and a failure adds nothing: 50 becomes 60, stays 60, then becomes 70.
  // Both outcomes reset the unlocking number to -1, which means no purchase is running.
  for (const Step& step : {Step{true, 60}, Step{false, 60}, Step{true, 70}}) {
    Dispatch(std::make_shared<SLBeginUnlockWithStars>(31));
    EXPECT_EQ(store.StarsUnlockingSurpriseId(), 31);
    Dispatch(std::make_shared<SLFinishUnlockWithStars>(step.success));
    EXPECT_EQ(store.SurpriseStarCost(), step.cost);
    EXPECT_EQ(store.StarsUnlockingSurpriseId(), -1);
    if (step.success) {
      EXPECT_EQ(store.CurrentBubble(), nullptr);
    }
  }
  EXPECT_EQ(log.Events<SLBeginUnlockWithStars>().size(), 3u);
  EXPECT_EQ(log.Events<SLFinishUnlockWithStars>().size(), 3u);
  // Other islands keep their price.
  EXPECT_EQ(store.SaveData().Find(IslandType::Nature)->SurpriseStarCost, 50);
}

// ---- state --------------------------------------------------------------------------------------------

TEST_F(SLStoreTest, SurprisePanelOpensOnlyWhileWalkingTheIsland) {
  SLStore& store = Open();  // the map
  // On the map the request is dropped without a trace: the state stays and observers get no event.
  Dispatch(std::make_shared<SLOpenSurprisePanel>(31));
  EXPECT_EQ(store.State(), SurpriseLandState::MapNavigation);
  EXPECT_TRUE(log.Events<SLOpenSurprisePanel>().empty());

  Dispatch(std::make_shared<VTMainMenuClosed>());
  EXPECT_EQ(store.State(), SurpriseLandState::IslandNavigation);
  Dispatch(std::make_shared<SLOpenSurprisePanel>(31));
  EXPECT_EQ(store.State(), SurpriseLandState::SurprisePanelView);
  EXPECT_EQ(log.Events<SLOpenSurprisePanel>().size(), 1u);
  Dispatch(std::make_shared<SLOpenSurprisePanel>(32));  // already open
  EXPECT_EQ(log.Events<SLOpenSurprisePanel>().size(), 1u);

  Dispatch(std::make_shared<SLCloseSurprisePanel>());
  EXPECT_EQ(store.State(), SurpriseLandState::IslandNavigation);
  Dispatch(std::make_shared<SLOpenMap>());
  EXPECT_EQ(store.State(), SurpriseLandState::MapNavigation);
  // The state changed four times, but this event came only twice, so it does not announce every
  // change. Opening the panel has its own event, counted above.
  EXPECT_EQ(log.Events<SLStateUpdated>().size(), 2u);
}

TEST_F(SLStoreTest, QuitSavesAtOnceAndCloseHandsTheDataBack) {
  SLStore& store = OpenOn(IslandType::City);
  Dispatch(std::make_shared<SLClaimStar>(1, 1, "Star"));
  // Falls within a minute of the first claim, so star 2 is in memory only. Closing and quitting
  // must both include it.
  Dispatch(std::make_shared<SLClaimStar>(2, 1, "Star"));
  ASSERT_EQ(saves.size(), 1u);
  store.CloseSurpriseLand();
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(SLSaveData::Parse(closed[0])->Find(IslandType::City)->StarList, (std::vector<int>{1, 2}));
  // Quitting does not wait for the minute to pass, otherwise star 2 would be missing from the
  // host's last save.
  Eng().Quit();
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(SLSaveData::Parse(saves[1])->Find(IslandType::City)->StarList, (std::vector<int>{1, 2}));
}

// Leaving SurpriseLand another way than quitting: a claim the minute rule held back reaches the user
// store under SurpriseLand's type when the scene goes; with nothing held back nothing more is written.
TEST_F(SLStoreTest, AHeldBackClaimIsSavedWhenTheSceneGoes) {
  for (bool heldBack : {true, false}) {
    SCOPED_TRACE(heldBack);
    // Both passes share the fixture, and the count below must begin at zero.
    saves.clear();
    SLStore& store = OpenOn(IslandType::City);
    Dispatch(std::make_shared<SLClaimStar>(1, 1, "Star"));
    if (heldBack) Dispatch(std::make_shared<SLClaimStar>(2, 1, "Star"));
    ASSERT_EQ(saves.size(), 1u);
    // The save made as the scene goes is dispatched as an action, so it is looked for here and not
    // in the host's saves.
    ActionRecorder recorder;
    recorder.Attach();
    engine::Destroy(&store.Object());
    // The frame runs while the recorder is still attached, so that what the store dispatches as it
    // goes is caught.
    TickFrames(1);
    recorder.Detach();
    // The store no longer exists, and TearDown must not use the old pointer.
    m_store = nullptr;
    if (!heldBack) {
      EXPECT_EQ(recorder.Count<VTUpdateContentGameData>(), 0);
      continue;
    }
    ASSERT_EQ(recorder.Count<VTUpdateContentGameData>(), 1);
    const auto& saved = *recorder.Of<VTUpdateContentGameData>()[0];
    EXPECT_EQ(saved.ContentType, ContentType::Surpriseland);
    EXPECT_EQ(SLSaveData::Parse(saved.GameData)->Find(IslandType::City)->StarList, (std::vector<int>{1, 2}));
  }
}

TEST_F(SLStoreTest, FocusAvatarAndOnboardingAreRecorded) {
  SLStore& store = OpenOn(IslandType::Nature);
  auto surprise = std::make_shared<SurpriseInfo>();
  Dispatch(std::make_shared<SLSelectFocusedSurprise>(surprise));
  // Compares pointers: the store keeps the very object it was given.
  EXPECT_EQ(store.FocusedSurprised(), surprise);
  auto avatar = engine::SceneObject::Create("Avatar");
  Dispatch(std::make_shared<SLAvatarSpawned>(avatar));
  EXPECT_EQ(store.Avatar(), avatar);
  // The surprise store names no onboarding surprise, so the focus is cleared.
  Dispatch(std::make_shared<SLOnboardingNavigateSurprise>());
  EXPECT_EQ(store.FocusedSurprised(), nullptr);
  // The navigation event is sent even though there is no surprise to focus on, so observers must
  // cope with a null focus.
  EXPECT_EQ(log.Events<SLNavigateToSurprise>().size(), 1u);
}

// Each island of the shipped layout has its template from registration on, and the island it builds
// stands where the layout puts it (the layout itself is read when the first island is built).
TEST_F(SLStoreTest, EveryIslandOfTheLayoutBuildsFromItsTemplate) {
  RegisterAll(Eng().Scenes(), Eng().Templates());
  const auto text = engine::Resources::LoadText(SurpriselandLayoutFile);
  ASSERT_TRUE(text);
  const engine::JsonNode islands = engine::JsonNode::Parse(*text)["Islands"];
  // Without this check an empty layout would skip the loop and let the test pass.
  ASSERT_GE(islands.Size(), 4u);
  for (size_t i = 0; i < islands.Size(); ++i) {
    const std::string name = islands.At(i)["Name"].AsString();
    // The names come from the layout, so an island added there is covered without a change here.
    engine::SceneObject* built = engine::Instantiate("SurpriseLand/Islands/" + name);
    ASSERT_NE(built, nullptr) << name;
    const SLIsland* island = built->GetComponent<SLIsland>();
    ASSERT_NE(island, nullptr) << name;
    EXPECT_EQ(static_cast<int>(island->m_IslandType), islands.At(i)["Island"].AsInt()) << name;
    EXPECT_FLOAT_EQ(island->GridCenter().x, static_cast<float>(islands.At(i)["Center"]["x"].AsDouble())) << name;
  }
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

// The main menu's island button while SurpriseLand is open moves within SurpriseLand behind the curtain.
TEST_F(SLStoreTest, MainMenuIslandButtonNavigatesInsideSurpriseLand) {
  RegisterAll(Eng().Scenes(), Eng().Templates());
  SLStore& store = OpenOn(IslandType::Nature);
  // Tells the menu that SurpriseLand is the content now open, so its island button moves within it
  // and does not start it anew.
  AppNavigationStore::Instance().ActiveContent->ContentType = ContentType::Surpriseland;
  VTMainMenu* menu = VTMainMenu::Instance();
  ASSERT_NE(menu, nullptr);
  menu->Show();
  TickFrames(2);
  menu->m_IslandsButton->Press();
  // The island buttons are looked up only after the menu has had frames to react to the press on
  // its islands button.
  TickFrames(2);
  log.events.clear();
  auto button = menu->m_IslandsButtons.find(IslandType::City);
  ASSERT_NE(button, menu->m_IslandsButtons.end());
  ASSERT_NE(button->second.CurrentButton.Get(), nullptr);
  button->second.CurrentButton->Press();

  // The request is there as soon as the button is pressed, and the curtain is already up while the
  // answer is outstanding. The one save is the one that navigation makes.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().first, ResourceName(IslandType::City));
  EXPECT_TRUE(VTSceneTransitionHandler::Instance()->IsShowing());
  EXPECT_EQ(saves.size(), 1u);
  Deliver();
  EXPECT_EQ(store.LoadedIsland(), IslandType::City);
  auto loaded = log.Events<SLIslandFinishedLoading>();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0]->Teleport);
}

// ---- island detail levels -----------------------------------------------------------------------------

TEST_F(SLStoreTest, DetailLevelsLoadAfterTheIslandStartsAndTheSecondNeedsMemory) {
  // An empty template is enough, because the test only counts the children added to the island.
  Eng().Templates().Register("SurpriseLand/Lod", [](engine::SceneObject&) {});
  // The same island is loaded with 2048 and with 1200 of system memory. Both get the first detail
  // level, and only the larger value gets the second.
  for (const char* memory : {"2048", "1200"}) {
    SCOPED_TRACE(memory);
    engine::Settings::Set("device.systemMemory", memory);
    engine::SceneObject* object = engine::Instantiate(TemplatePath(IslandType::City));
    SLIsland* island = object->GetComponent<SLIsland>();
    island->m_Lod1Name = "Lod1";
    island->m_Lod2Name = "Lod2";
    int started = 0;
    // Init is called directly, without a store. Its callback must run once, when the island
    // starts, and not again as detail levels arrive.
    island->Init([&] { ++started; }, nullptr);
    requests.clear();
    TickFrames(1);
    EXPECT_EQ(started, 1);
    // The start must not wait for detail levels, so none has been asked for yet; the first request
    // follows within the next 0.3 s.
    EXPECT_TRUE(requests.empty());
    TickSeconds(0.3f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().first, "Lod1");
    Deliver("SurpriseLand/Lod");
    EXPECT_EQ(object->GetTransform().ChildCount(), 0u);  // placed 0.05 s later
    TickSeconds(0.1f);
    EXPECT_EQ(object->GetTransform().ChildCount(), 1u);
    // The second level is requested only after the first has been delivered; until then the queue
    // held Lod1 alone.
    if (std::string(memory) == "2048") {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests.front().first, "Lod2");
      Deliver("SurpriseLand/Lod");
      TickSeconds(0.1f);
      EXPECT_TRUE(island->IsLOD2Loaded());
      island->DespawnLod2();
      EXPECT_FALSE(island->IsLOD2Loaded());
    } else {
      EXPECT_TRUE(requests.empty());
      EXPECT_FALSE(island->IsLOD2Loaded());
    }
    EXPECT_EQ(started, 1);
    // Removed at once, so that the second pass counts the requests of its own island only.
    engine::DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace vta
