// The play-room store in a room built by the test: content manager and app server double on 127.0.0.1,
// the record on a real file in the room's save folder, catalogs from the shipped text and from the server.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "devtools/VTInterfaceTester.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Mesh.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "playroom/PlayRoomActions.h"
#include "playroom/PlayRoomObject.h"
#include "playroom/PlayRoomStore.h"
#include "services/analytics/TrackedActions.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "tests/content/ContentFixture.h"
#include "tests/services/accounts/AccountTestSupport.h"
#include "tests/support/ActionRecorder.h"
#include "video/model/VTVideosCatalog.h"

namespace vta::test {
namespace {

using VTExternal::VTExternalInterface;
using Type = PlayRoomObjectType;

// Builds the text of a server reply. Items and structure are pasted in as they are, so both must
// already be JSON arrays; the structure names the items by id.
std::string Catalog(int timestamp, const std::string& items, const std::string& structure) {
  return R"({"result":{"timestamp":)" + std::to_string(timestamp) + R"(,"catalogitems":)" + items +
         R"(,"catalogstructure":)" + structure + "}}";
}
// One content item. The id is the item's own, contentID names the module and playroomID the room
// record it belongs to. Link and picture are derived from the id, so item 2 gives story-2.json and
// pic-2.png and a test can tell which item filled a record.
std::string Content(int id, int contentID, const std::string& playroomID, const std::string& englishTitle) {
  return R"({"itemType":100,"id":)" + std::to_string(id) + R"(,"contentID":)" + std::to_string(contentID) +
         R"(,"playroomID":")" + playroomID + R"(","englishTitle":")" + englishTitle + R"(","link":"story-)" +
         std::to_string(id) + R"(.json","ImageURL":"http://127.0.0.1:1/pic-)" + std::to_string(id) + R"(.png"})";
}

// Shipped with the room: the video container and the story on the first branded object.
const std::string kFallback = Catalog(
    10,
    "[" R"({"itemType":200,"id":1,"containerType":10},)" R"({"itemType":200,"id":6,"containerType":10,"is_thematic_channel":true},)" +
        Content(2, 5, "shelf_1", "Story") + "]",
    R"([{"id":1},{"id":6},{"id":2}])");
// A newer one on the server: the photo painting on the second branded object.
std::string ServerCatalog(int timestamp) {
  // It has no container and nothing for shelf_1, so once this catalog is taken over the second
  // branded object is the only matched one. That makes a replacement easy to tell from the shipped
  // catalog.
  return Catalog(timestamp, "[" + Content(3, 170, "shelf_2", "Photo") + "]", R"([{"id":3}])");
}

// SetUp starts the content manager and the host, but the room opens only in OpenRoom. A test
// therefore first sets the members that shape the start (catalog reply, child, payload,
// placeholders, further branded records), then opens the room and checks the store, the event log,
// the queries sent and the saved file.
class PlayRoomStoreTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // The handler reads catalogReply on each request, so a test can change the answer between two
    // fetches.
    Server().Route("GET", "v3/catalog", Credential::None, [this](const LoggedRequest& r) {
      catalogQueries.push_back(r.query);
      return catalogReply;
    });
    auto story = Descriptor(5, ContentType::StoryPlayer, ContentBootType::Static, "");
    story.m_QRList = {"STORY-QR"};
    auto photo = Descriptor(170, ContentType::DrawingsPhoto, ContentBootType::Static, "");
    photo.m_QRList = {"PHOTO-QR"};
    auto free = Descriptor(160, ContentType::DrawingsFree, ContentBootType::Static, "");
    auto gallery = Descriptor(3, ContentType::AvatarGallery, ContentBootType::Static, "");
    gallery.m_QRList = {"GALLERY-QR"};
    // The gallery is left out on purpose: it is the module a test can make unavailable. The flags
    // must be set before Start, which receives copies of the descriptors.
    for (auto* d : {&story, &photo, &free}) d->m_AlwaysAvailable = true;
    Start({story, photo, free, gallery});

    savePath = engine::Application::PersistentDataPath() + "/ContentManager/PlayRoom/";
    engine::Files::CreateDirectories(savePath);
    auto& host = VTExternalInterface::Instance();
    // The context is put together anew on each call, so child and payload count as they are when
    // the store asks.
    host.GetAppContext = [this] {
      VTExternal::VTAppContextData context;
      context.ChildID = childID;
      context.ContentSavePath = savePath;
      context.Payload = payload;
      return context;
    };
    host.TrackAnalyticsEvent = [this](const std::string& c, const std::string& a, const std::string& l,
                                      std::optional<int> v) { analytics.emplace_back(c, a, l, v); };
  }
  void TearDown() override {
    // The store holds a pointer to the log, which belongs to the fixture, so it is removed while
    // both exist. The instance check covers a store that is already gone.
    if (store && PlayRoomStore::InstanceExists()) store->UnregisterObserver(&log);
    Child::SetCurrent(nullptr);
    ContentFixture::TearDown();
  }

  // Without a placeholder an object requests no picture, so most tests stay free of downloads; a
  // test about pictures sets withPlaceholders before the room opens.
  PlayRoomObject* AddObject(Type type, bool alwaysShow = false) {
    auto* object = engine::SceneObject::Create(PlayRoomObjectTypeName(type))->AddComponent<PlayRoomObject>();
    object->ObjectType = type;
    object->AlwaysShow = alwaysShow;
    if (withPlaceholders) object->ImagePlaceholder = object->Object().AddComponent<engine::MeshRenderer>();
    objects.push_back(object);
    return object;
  }
  // Returns the first object of the type, or null if none was added. The tests use the result
  // unchecked, so they may ask only for types that OpenRoom adds.
  PlayRoomObject* Object(Type type) {
    for (auto* o : objects)
      if (o->ObjectType == type) return o;
    return nullptr;
  }

  // The room: records and objects as the scene sets them, then the store's start-up until it ends.
  PlayRoomStore& OpenRoom() {
    auto* room = engine::SceneObject::Create("PlayRoom");
    // All records, objects and the fallback catalog are put in place before the first frame is
    // ticked below, because the start-up works on them.
    store = room->AddComponent<PlayRoomStore>();
    for (const auto& [id, type] : std::vector<std::pair<std::string, Type>>{{"television", Type::Videos},
                                                                            {"shelf_1", Type::BrandedContent1},
                                                                            {"shelf_1b", Type::BrandedContent1},
                                                                            {"shelf_2", Type::BrandedContent2},
                                                                            {"planet", Type::Planet}})
      store->m_ContentDB.m_Database.push_back(std::make_shared<PlayRoomContentInfo>(id, type));
    // These are the same record objects as in the database, not copies, so what matching loads
    // into a record is seen through both lists. shelf_1b is in the database only, unless a test
    // adds it as a further branded record.
    store->m_BrandedContentInfos = {store->m_ContentDB.GetContentByID("shelf_1"),
                                    store->m_ContentDB.GetContentByID("shelf_2")};
    // Appended last, so shelf_1 stays the first record of its type.
    for (const std::string& id : extraBranded) store->m_BrandedContentInfos.push_back(store->m_ContentDB.GetContentByID(id));
    // No catalog in these tests carries the magic painting; it is visible because of this flag
    // alone.
    AddObject(Type::MagicDraw, true);
    AddObject(Type::Videos);
    AddObject(Type::BrandedContent1);
    AddObject(Type::BrandedContent2);
    AddObject(Type::Planet);
    for (auto* o : objects) store->m_NavigationObjects.emplace_back(o);
    store->m_FallbackCatalog = kFallback;
    // Registered before the start-up runs, so the events of the start itself are logged too.
    // Clearing the log removes those of a room opened earlier in the same test.
    store->RegisterObserver(&log);
    log.events.clear();
    EXPECT_TRUE(RunUntil([&] { return store->Started(); }, 60));
    return *store;
  }

  // Reads the file again on each call, so the tests see what was really saved and not the store's
  // copy in memory. For child -1 the name is PersistentData-1.
  PlayRoomPersistentData SavedRecord() const {
    VTExternal::VTAppContextData context;
    context.ContentSavePath = savePath;
    return PlayRoomPersistentData::Load(context, "PersistentData" + std::to_string(childID));
  }
  // A record as an earlier visit left it.
  void SaveRecord(const std::string& catalogJson, const std::string& locale, const std::string& countryID) {
    // Starting from a loaded record gives Save its target file. This also works in an empty
    // folder, where there is nothing to load yet.
    PlayRoomPersistentData record = SavedRecord();
    record.m_CatalogJson = catalogJson;
    record.m_Locale = locale;
    record.m_CountryID = countryID;
    record.Save();
  }
  std::vector<Type> ActiveTypes() const {
    std::vector<Type> out;
    for (const auto& entry : store->ActiveContents()) out.push_back(entry.first);
    return out;
  }
  void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

  // By default the server fails, so a room lives on its stored or shipped catalog until a test
  // sets another reply.
  Reply catalogReply{500, "", {}};
  std::vector<std::string> catalogQueries;
  std::string savePath;
  int childID = -1;
  VTExternal::HostObject payload;
  std::vector<std::tuple<std::string, std::string, std::string, std::optional<int>>> analytics;
  std::vector<PlayRoomObject*> objects;
  std::vector<std::string> extraBranded;  // further branded records, after the scene's two
  bool withPlaceholders = false;          // room objects get a picture placeholder
  PlayRoomStore* store = nullptr;
  ActionRecorder log;
};

TEST_F(PlayRoomStoreTest, FirstStartWithoutNetworkMatchesAndSavesTheShippedCatalog) {
  User::Current()->SetCountryCode("fr");
  // The counter is static and has been raised by earlier tests, so only the difference can be
  // checked.
  const int before = PlayRoomStore::SessionCount();
  PlayRoomStore& room = OpenRoom();

  EXPECT_EQ(PlayRoomStore::SessionCount(), before + 1);
  EXPECT_EQ(room.State(), PlayRoomState::None);
  EXPECT_EQ(room.PersistentDataFile(), "PersistentData-1");
  PlayRoomPersistentData saved = SavedRecord();
  EXPECT_EQ(saved.CatalogJson(), kFallback);
  // The shipped catalog is stored under "us" although the account says "fr". This mismatch is what
  // makes the fetch below start from timestamp 0 instead of 10.
  EXPECT_EQ(saved.CountryID(), "us");
  ASSERT_TRUE(saved.Locale());
  EXPECT_EQ(saved.Locale()->LanguageCode(), "en");
  EXPECT_EQ(saved.Locale()->CountryCode(), "us");
  ASSERT_TRUE(saved.ContentCatalog());
  EXPECT_EQ(saved.ContentCatalog()->TimeStamp, 10);

  // The account's country is not "us", so the fetch asks for everything.
  ASSERT_EQ(catalogQueries.size(), 1u);
  EXPECT_NE(catalogQueries[0].find("timestamp=0"), std::string::npos) << catalogQueries[0];

  // The television is matched by the container, the first branded object by item 2, whose
  // playroomID is shelf_1. shelf_2 and the planet are in no item.
  EXPECT_EQ(ActiveTypes(), (std::vector<Type>{Type::Videos, Type::BrandedContent1}));
  EXPECT_EQ(room.ActiveContent(Type::Videos), room.m_ContentDB.GetContentByID("television"));
  auto branded = room.ActiveContent(Type::BrandedContent1);
  ASSERT_TRUE(branded && branded->ContentInfo());
  EXPECT_EQ(branded->ContentInfo()->ContentID, 5);
  // The values of Content(2, 5, "shelf_1", "Story"): 5 is the module, 2 the item's own id, from
  // which link and picture are built.
  EXPECT_EQ(branded->DownloadLink(), "story-2.json");
  EXPECT_EQ(branded->ServerID(), 2);
  EXPECT_EQ(branded->AnalyticsTitle(), "Story");
  EXPECT_EQ(branded->ImageLink(), "http://127.0.0.1:1/pic-2.png");
  // The thematic channel never becomes the Videos object's container.
  ASSERT_TRUE(room.VideosContainer());
  // The last plain container wins when there are several, and item 6 comes after item 1, so 1 here
  // shows that the thematic flag was respected.
  EXPECT_EQ(room.VideosContainer()->ID(), 1);
  ASSERT_TRUE(room.VideosCatalog());

  const std::vector<std::pair<Type, bool>> shown{{Type::MagicDraw, true},
                                                 {Type::Videos, true},
                                                 {Type::BrandedContent1, true},
                                                 {Type::BrandedContent2, false},
                                                 {Type::Planet, false}};
  for (const auto& [type, active] : shown) {
    SCOPED_TRACE(PlayRoomObjectTypeName(type));
    EXPECT_EQ(Object(type)->IsActive, active);
    EXPECT_EQ(Object(type)->Object().ActiveSelf(), active);
  }
  // One event for the shipped catalog; the failed fetch must not announce another.
  EXPECT_EQ(log.Events<PlayRoomCatalogLoaded>().size(), 1u);
}

TEST_F(PlayRoomStoreTest, FetchedCatalogReplacesTheStoredOneOnlyWhenNewerOrForAnotherCountry) {
  struct Case {
    const char* name;
    std::string userCountry;
    Reply reply;
    const char* sentTimestamp;
    bool replaced;
  };
  // The stored catalog has timestamp 10 and country "us". For the same country only a later
  // timestamp replaces it, so an equal 10 does not. For "fr" the request asks from 0 and even the
  // older 5 is taken. The empty reply and the server fault both carry 20, so it is the missing
  // items and the status that refuse them.
  const std::vector<Case> cases{
      {"newer", "us", {200, ServerCatalog(20), {}}, "timestamp=10", true},
      {"older", "us", {200, ServerCatalog(5), {}}, "timestamp=10", false},
      {"same", "us", {200, ServerCatalog(10), {}}, "timestamp=10", false},
      {"older for a new country", "fr", {200, ServerCatalog(5), {}}, "timestamp=0", true},
      {"empty", "us", {200, Catalog(20, "[]", "[]"), {}}, "timestamp=10", false},
      {"server fault", "us", {500, ServerCatalog(20), {}}, "timestamp=10", false},
      {"not a catalog", "us", {200, "{\"result\": [", {}}, "timestamp=10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // Removes the record the previous case saved, so each case starts from the same stored
    // catalog. The error code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(savePath, ignored);
    engine::Files::CreateDirectories(savePath);
    SaveRecord(kFallback, "en-US", "us");
    User::Current()->SetCountryCode(c.userCountry);
    // Must be set before the room opens, because the fetch is part of the start-up.
    catalogReply = c.reply;
    catalogQueries.clear();

    OpenRoom();
    ASSERT_EQ(catalogQueries.size(), 1u);
    EXPECT_NE(catalogQueries[0].find(c.sentTimestamp), std::string::npos) << catalogQueries[0];
    PlayRoomPersistentData saved = SavedRecord();
    if (c.replaced) {
      // The reply is stored word for word, together with the country it was fetched for.
      EXPECT_EQ(saved.CatalogJson(), c.reply.body);
      EXPECT_EQ(saved.CountryID(), c.userCountry);
      EXPECT_EQ(ActiveTypes(), std::vector<Type>{Type::BrandedContent2});
      EXPECT_TRUE(Object(Type::BrandedContent2)->IsActive);
      EXPECT_FALSE(Object(Type::BrandedContent1)->IsActive);
      // One event for the stored catalog, which is shown first, and one for the fetched catalog
      // that takes its place.
      EXPECT_EQ(log.Events<PlayRoomCatalogLoaded>().size(), 2u);
    } else {
      EXPECT_EQ(saved.CatalogJson(), kFallback);
      EXPECT_EQ(saved.CountryID(), "us");
      EXPECT_EQ(ActiveTypes(), (std::vector<Type>{Type::Videos, Type::BrandedContent1}));
      EXPECT_EQ(log.Events<PlayRoomCatalogLoaded>().size(), 1u);
    }
    // The next case builds a room of its own, so the store and its objects must be gone at once
    // and not at the end of a frame. The pointers are dropped as well: Object() would otherwise
    // find destroyed objects, and TearDown would touch a dead store.
    engine::DestroyImmediate(&store->Object());
    for (auto* o : objects) engine::DestroyImmediate(&o->Object());
    objects.clear();
    store = nullptr;
  }
}

TEST_F(PlayRoomStoreTest, CatalogMatchingKeepsTheFirstItemPerObjectAndSkipsUnknownRecordsAndModules) {
  const std::string items = "[" + Content(1, 5, "shelf_1", "First") + "," + Content(2, 170, "shelf_1b", "Second") +
                            "," + Content(3, 160, "nowhere", "No record") + "," +
                            Content(4, 999, "shelf_2", "No module") + "," + Content(5, 160, "shelf_1", "Third") + "]";
  // Item 1 takes the first branded object. Item 2 belongs to shelf_1b, a record of the same type,
  // and comes too late; item 3 names no record and item 4 no module; item 5 names shelf_1 again
  // and overwrites its values.
  const std::string catalog = Catalog(30, items, R"([{"id":1},{"id":2},{"id":3},{"id":4},{"id":5}])");
  // Saved under the account's own country, and the server answers 500 by default, so this catalog
  // stays in use through the start.
  SaveRecord(catalog, "en-US", User::Current()->CountryID());
  PlayRoomStore& room = OpenRoom();

  EXPECT_EQ(ActiveTypes(), std::vector<Type>{Type::BrandedContent1});
  EXPECT_FALSE(Object(Type::BrandedContent2)->IsActive);
  // The first item holds the object; a later item naming the same record still loads its values.
  auto branded = room.ActiveContent(Type::BrandedContent1);
  // The object still stands on the record of the first item; only the values inside that record
  // come from the fifth.
  EXPECT_EQ(branded, room.m_ContentDB.GetContentByID("shelf_1"));
  EXPECT_EQ(branded->ContentInfo()->ContentID, 160);
  EXPECT_EQ(branded->AnalyticsTitle(), "Third");
  // The second item's content is on no object, so it does not open from outside.
  Dispatch(std::make_shared<VTOpenQRContent>("PHOTO-QR"));
  EXPECT_EQ(room.State(), PlayRoomState::None);
  EXPECT_TRUE(log.Events<PlayRoomNavigateAndOpen>().empty());
  // No container: no Videos object and no container.
  EXPECT_FALSE(room.VideosContainer());
  EXPECT_FALSE(Object(Type::Videos)->IsActive);
}

TEST_F(PlayRoomStoreTest, ABrandedObjectShowsThePictureOfTheFirstRecordOfItsType) {
  // Two records stand for the first branded object; both are in the catalog with pictures of their own.
  const std::string items = "[" + Content(1, 5, "shelf_1", "First") + "," + Content(2, 170, "shelf_1b", "Second") + "]";
  SaveRecord(Catalog(30, items, R"([{"id":1},{"id":2}])"), "en-US", User::Current()->CountryID());
  std::vector<std::string> pictures;
  // This download only notes the address and never answers, which is enough because the test asks
  // which picture is requested.
  VTExternalInterface::Instance().DownloadResource = [&](const std::string& url, VTExternal::ResourceType,
                                                         VTExternal::ResourceCallback, VTExternal::FailureCallback,
                                                         VTExternal::ProgressCallback) { pictures.push_back(url); };
  // Both settings are read by OpenRoom. The extra record puts a second picture up for the same
  // object, and without a placeholder nothing would be requested.
  extraBranded = {"shelf_1b"};
  withPlaceholders = true;
  OpenRoom();
  ASSERT_TRUE(Object(Type::BrandedContent1)->IsActive);
  // Exactly one request: pic-2 of the second record must not be asked for, not even after the
  // first.
  EXPECT_EQ(pictures, std::vector<std::string>{"http://127.0.0.1:1/pic-1.png"});
}

TEST_F(PlayRoomStoreTest, StateFollowsTheGuardedTransitions) {
  using S = PlayRoomState;
  struct Step {
    Flux::ActionPtr action;
    S state;
    bool event;  // PlayRoomStateChanged emitted
  };
  auto download = [](VTDownloadChange::DownloadState s) { return std::make_shared<VTDownloadChange>(s, "Story"); };
  using D = VTDownloadChange::DownloadState;
  // The scripts run one after another in the same room, so each has to lead back to None, which is
  // checked before the next begins. Moves into and out of Navigation change the state without an
  // event, while the dialogs, the menu and the download announce theirs. An action that does not
  // fit the current state, such as a second start or a rater answer during a camera move, changes
  // nothing.
  const std::vector<std::pair<const char*, std::vector<Step>>> scripts{
      {"download",
       {{download(D::Start), S::Download, true},
        {download(D::Start), S::Download, false},
        {download(D::Fail), S::None, true},
        {download(D::Start), S::Download, true},
        {download(D::Success), S::None, true},
        {download(D::Cancel), S::None, false}}},
      {"download ends under the main menu",
       {{std::make_shared<PlayRoomOpenMap>(), S::MainMenu, true},
        {std::make_shared<PlayRoomOpenMap>(), S::MainMenu, false},
        {download(D::Success), S::MainMenu, false},
        {std::make_shared<VTMainMenuPlayRoomClicked>(), S::None, true},
        {std::make_shared<PlayRoomOpenMap>(), S::MainMenu, true},
        {std::make_shared<VTMainMenuClosed>(), S::None, true}}},
      {"app rater overtaken by a camera move",
       {{std::make_shared<PlayRoomShowAppRater>(), S::AppRater, true},
        {std::make_shared<PlayRoomShowReasonToRegister>(), S::AppRater, false},
        {std::make_shared<PlayRoomNavigationChanged>(true), S::Navigation, false},
        {std::make_shared<VTAppRaterAccepted>(), S::Navigation, false},
        {std::make_shared<PlayRoomNavigationChanged>(false), S::None, false},
        {std::make_shared<PlayRoomShowAppRater>(), S::AppRater, true},
        {std::make_shared<VTAppRaterLater>(), S::None, true},
        {std::make_shared<PlayRoomShowAppRater>(), S::AppRater, true},
        {std::make_shared<VTAppRaterRejected>(), S::None, true}}},
      {"reason to register",
       {{std::make_shared<PlayRoomShowReasonToRegister>(), S::ReasonToRegister, true},
        {std::make_shared<VTAppRaterAccepted>(), S::ReasonToRegister, false},
        {std::make_shared<VTCancelRTR>(), S::None, true},
        {std::make_shared<PlayRoomShowReasonToRegister>(), S::ReasonToRegister, true},
        {std::make_shared<VTRTRAccept>(), S::None, true},
        {std::make_shared<PlayRoomShowReasonToRegister>(), S::ReasonToRegister, true},
        {std::make_shared<VTRTRFail>(), S::None, true},
        {std::make_shared<PlayRoomTrackState>(S::MainMenu), S::None, false}}},
  };
  PlayRoomStore& room = OpenRoom();
  for (const auto& [name, steps] : scripts) {
    SCOPED_TRACE(name);
    ASSERT_EQ(room.State(), S::None);
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(i);
      // Cleared before each step, so the count below belongs to this one action.
      log.events.clear();
      Dispatch(steps[i].action);
      EXPECT_EQ(room.State(), steps[i].state);
      EXPECT_EQ(log.Events<PlayRoomStateChanged>().size(), steps[i].event ? 1u : 0u);
    }
  }
}

TEST_F(PlayRoomStoreTest, RoomObjectsTakeTapsOnlyWhileTheRoomIsFree) {
  OpenRoom();
  Dispatch(std::make_shared<PlayRoomOpenMap>());
  for (auto* o : objects) {
    // Hidden objects are skipped because their tap area keeps its earlier state, which is checked
    // for the planet below.
    if (o->IsActive) {
      EXPECT_FALSE(o->ColliderEnabled()) << PlayRoomObjectTypeName(o->ObjectType);
    }
  }
  // A hidden object is left alone.
  EXPECT_TRUE(Object(Type::Planet)->ColliderEnabled());

  Dispatch(std::make_shared<VTMainMenuClosed>());
  EXPECT_FALSE(Object(Type::Videos)->ColliderEnabled());  // switched on a moment later
  // Time for the delayed switch-on to take effect.
  TickSeconds(0.1f);
  // This holds for the hidden objects too, as theirs were never switched off.
  for (auto* o : objects) EXPECT_TRUE(o->ColliderEnabled()) << PlayRoomObjectTypeName(o->ObjectType);

  // An action no store handles still refreshes the tap areas.
  Dispatch(std::make_shared<PlayRoomNavigationChanged>(true));
  // This action changes no state, so the check below sees the tap areas as they follow from the
  // running camera move.
  Dispatch(std::make_shared<PlayRoomTrackState>(PlayRoomState::Navigation));
  EXPECT_FALSE(Object(Type::MagicDraw)->ColliderEnabled());
}

TEST_F(PlayRoomStoreTest, SelectingAnObjectSavesItsIndexTracksItAndPassesTheSameObjectOn) {
  PlayRoomStore& room = OpenRoom();
  auto selected = std::make_shared<PlayRoomObjectSelected>(Type::BrandedContent1, 2);
  Dispatch(selected);
  auto magic = std::make_shared<PlayRoomObjectSelected>(Type::MagicDraw, 0);
  Dispatch(magic);

  // The second selection overwrites the index 2 of the first. This reads the store's own record;
  // the end of the test reads the file.
  EXPECT_EQ(room.PersistentData().LastNavigationIndex(), 0);
  ASSERT_EQ(analytics.size(), 2u);
  // An object with matched content is tracked under the content's title, and no value is sent. The
  // magic painting has no content here, so its type name is used instead.
  EXPECT_EQ(analytics[0], std::make_tuple(std::string("PlayRoom"), std::string("Clicked Item"), std::string("Story"),
                                          std::optional<int>()));
  EXPECT_EQ(std::get<2>(analytics[1]), "MagicDraw");
  auto passed = log.Events<PlayRoomObjectSelected>();
  ASSERT_EQ(passed.size(), 2u);
  // Compares pointers: observers receive the dispatched action itself, not a copy.
  EXPECT_EQ(passed[0], selected);

  Dispatch(std::make_shared<PlayRoomObjectSelected>(Type::Videos, 1));
  // Read from the file, which shows that a selection is written at once and not only when the room
  // closes.
  EXPECT_EQ(SavedRecord().LastNavigationIndex(), 1);
}

TEST_F(PlayRoomStoreTest, ContentsOpenFromOutsideOnlyWhenAvailableAndCarriedByAnObject) {
  PlayRoomStore& room = OpenRoom();
  // The gallery is neither always available nor available in the country.
  manager->GetContentInfoByID(3)->AvailableForActiveCountry = false;
  manager->GetContentInfoByID(3)->AlwaysAvailable = false;

  // The first code belongs to a known module that may not be opened, the second to no module. Both
  // must leave the state and the camera alone.
  Dispatch(std::make_shared<VTOpenQRContent>("GALLERY-QR"));
  Dispatch(std::make_shared<VTOpenQRContent>("UNKNOWN"));
  EXPECT_EQ(room.State(), PlayRoomState::None);
  EXPECT_TRUE(log.Events<PlayRoomNavigateAndOpen>().empty());

  // Under the main menu, a content on no object closes the menu and opens nothing.
  Dispatch(std::make_shared<PlayRoomOpenMap>());
  log.events.clear();
  // Module 170 is available, but the shipped catalog places it on no object, so there is nowhere
  // to move to.
  Dispatch(std::make_shared<PlayRoomOpenContent>(170));
  EXPECT_EQ(room.State(), PlayRoomState::None);
  EXPECT_EQ(log.Events<PlayRoomStateChanged>().size(), 1u);
  EXPECT_TRUE(log.Events<PlayRoomNavigateAndOpen>().empty());

  log.events.clear();
  // The module's code is STORY-QR, so upper and lower case make no difference.
  Dispatch(std::make_shared<VTOpenQRContent>("story-qr"));
  EXPECT_EQ(room.State(), PlayRoomState::DeepLink);
  // The deep link state is entered silently; only the request to move and open goes out.
  EXPECT_TRUE(log.Events<PlayRoomStateChanged>().empty());
  auto open = log.Events<PlayRoomNavigateAndOpen>();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->ObjectType, Type::BrandedContent1);
  // The end of the camera move leaves the deep link.
  Dispatch(std::make_shared<PlayRoomNavigationChanged>(false));
  EXPECT_EQ(room.State(), PlayRoomState::None);

  Dispatch(std::make_shared<PlayRoomOpenContent>(5));
  EXPECT_EQ(room.State(), PlayRoomState::DeepLink);
  // The log was last cleared before the first deep link, so this counts that one and the opening
  // by id.
  EXPECT_EQ(log.Events<PlayRoomNavigateAndOpen>().size(), 2u);
}

TEST_F(PlayRoomStoreTest, APayloadNamingACarriedContentMovesThereOnceStarted) {
  auto story = manager->GetContentInfoByID(5);
  ASSERT_TRUE(story);
  // The payload holds the manager's own content info and must be set before the room opens,
  // because it is acted on at the end of the start-up.
  payload = VTExternal::HostObject(story);
  PlayRoomStore& room = OpenRoom();

  EXPECT_EQ(room.State(), PlayRoomState::DeepLink);
  // The payload is used up, so the same request is not carried out a second time.
  EXPECT_FALSE(room.AppContextData().Payload.has_value());
  // The log was registered before the start-up ran, which is why an event sent during it can be
  // found here.
  auto open = log.Events<PlayRoomNavigateAndOpen>();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->ObjectType, Type::BrandedContent1);
  EXPECT_TRUE(log.Events<PlayRoomStateChanged>().empty());
}

TEST_F(PlayRoomStoreTest, SavedDrawingListsAreReadFromTheChildsLocalData) {
  UserStoreTestDouble editor;
  auto child = Child::CreateGuest();
  // The last argument tells the copies apart: false stores the child's local data, true the remote
  // copy. The room reads the local one.
  child->SetContentData(&editor, ContentType::DrawingsFree, R"({"Drawings":["/d/a.png","/d/b.png"]})", false);
  child->SetContentData(&editor, ContentType::DrawingsPhoto, R"({"Drawings":["/d/remote.png"]})", true);
  Child::SetCurrent(child);
  PlayRoomStore& room = OpenRoom();
  EXPECT_EQ(room.FreeDrawings().Drawings, (std::vector<std::string>{"/d/a.png", "/d/b.png"}));
  // Only the remote copy exists: the local list is empty.
  EXPECT_TRUE(room.PhotoDrawings().Drawings.empty());

  // Damaged text must give an empty list and not stop the loading: the free drawings are read
  // again in the same call and keep their two entries.
  child->SetContentData(&editor, ContentType::DrawingsPhoto, "[broken", false);
  room.LoadDrawings();
  EXPECT_TRUE(room.PhotoDrawings().Drawings.empty());
  EXPECT_EQ(room.FreeDrawings().Drawings.size(), 2u);
}

TEST_F(PlayRoomStoreTest, ACountryChangeFetchesAgainAndADamagedRecordStartsFresh) {
  // Written under the name the store uses for child -1, before the room opens, so the start-up has
  // to cope with it.
  engine::Files::WriteText(savePath + "PersistentData-1.vta", "not a record");
  OpenRoom();
  EXPECT_EQ(SavedRecord().CatalogJson(), kFallback);

  // The fetch during the start was answered with 500. From here on the server has a newer catalog,
  // 40 against the stored 10.
  catalogReply = {200, ServerCatalog(40), {}};
  User::Current()->SetCountryCode("us");
  Dispatch(std::make_shared<VTUserCountryChanged>("us"));
  // A second change while the first fetch runs starts over.
  Dispatch(std::make_shared<VTInternetAvailabilityChanged>());
  // Waiting on the saved file covers the whole path: request, reply, comparison and saving.
  ASSERT_TRUE(RunUntil([&] { return SavedRecord().CatalogJson() != kFallback; }, 60));
  RunFor(0.5f);
  // The last query asks from 10, not from 0, because the account's country now equals the "us" the
  // shipped catalog was saved under.
  EXPECT_NE(catalogQueries.back().find("timestamp=10"), std::string::npos) << catalogQueries.back();
  EXPECT_EQ(ActiveTypes(), std::vector<Type>{Type::BrandedContent2});
  EXPECT_TRUE(Object(Type::BrandedContent2)->IsActive);
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

// The room opened without the app: no content manager, no server, no host operations.
class StandAloneRoomTest : public EngineFixture {
 protected:
  void TearDown() override {
    // The hook is static and one test here empties it, so it is reset and the tools are installed
    // again before the next test.
    PlayRoomStore::StandAloneHost = {};
    VTInterfaceTester::InstallForPlayRoom();
    EngineFixture::TearDown();
  }
  // Opens a room with only the television record and the shipped catalog. With no server to wait
  // for, the start must finish within five frames.
  PlayRoomStore& Open() {
    auto* store = engine::SceneObject::Create("PlayRoom")->AddComponent<PlayRoomStore>();
    store->m_ContentDB.m_Database.push_back(std::make_shared<PlayRoomContentInfo>("television", Type::Videos));
    store->m_FallbackCatalog = kFallback;
    for (int i = 0; i < 5 && !store->Started(); ++i) TickFrames(1);
    EXPECT_TRUE(store->Started());
    return *store;
  }
};

TEST_F(StandAloneRoomTest, TheSubstituteHostGivesTheRoomItsOwnSaveFolder) {
  // Makes sure that no host is left over from an earlier test, or the checks below would prove
  // nothing about the substitute.
  ASSERT_FALSE(VTExternalInterface::Instance().GetAppContext);
  VTInterfaceTester::InstallForPlayRoom();
  PlayRoomStore& room = Open();

  EXPECT_EQ(VTInterfaceTester::SaveFolder, "PlayRoom");
  ASSERT_TRUE(VTExternalInterface::Instance().GetAppContext);
  const std::string folder = engine::Application::PersistentDataPath() + "/ContentManager/PlayRoom/";
  EXPECT_EQ(room.AppContextData().ContentSavePath, folder);
  // The substitute host's test child is child 1.
  EXPECT_TRUE(engine::Files::Exists(folder + "PersistentData1.vta"));
  // Without modules only the television's container is matched.
  ASSERT_EQ(room.ActiveContents().size(), 1u);
  EXPECT_EQ(room.ActiveContents()[0].first, Type::Videos);
  // The room's taps are tracked through the substitute host without failing.
  VTDispatcher::Instance().Dispatch(std::make_shared<PlayRoomObjectSelected>(Type::Videos, 3));
  EXPECT_EQ(room.PersistentData().LastNavigationIndex(), 3);
}

TEST_F(StandAloneRoomTest, WithoutToolsTheRoomStillSavesUnderItsFolder) {
  // Emptied before the room opens, so the store finds neither a host nor a substitute and has to
  // fill in the context itself.
  PlayRoomStore::StandAloneHost = {};
  PlayRoomStore& room = Open();
  const std::string folder = engine::Application::PersistentDataPath() + "/ContentManager/PlayRoom/";
  EXPECT_EQ(room.AppContextData().ContentSavePath, folder);
  EXPECT_EQ(room.AppContextData().ChildID, -1);
  EXPECT_EQ(room.PersistentData().CountryID(), "us");
  // Without a host the child is -1, which gives PersistentData-1.vta; the substitute's child 1
  // gave PersistentData1.vta.
  EXPECT_TRUE(engine::Files::Exists(folder + "PersistentData-1.vta"));
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

TEST_F(StandAloneRoomTest, VideoContainersWithoutATelevisionRecordShowTheVideosObjectOnce) {
  VTInterfaceTester::InstallForPlayRoom();
  // Built by hand because Open would add the television record that this test has to do without.
  auto* store = engine::SceneObject::Create("PlayRoom")->AddComponent<PlayRoomStore>();
  auto* videos = engine::SceneObject::Create("Videos")->AddComponent<PlayRoomObject>();
  videos->ObjectType = Type::Videos;
  store->m_NavigationObjects.emplace_back(videos);
  store->m_FallbackCatalog = Catalog(
      3, R"([{"itemType":200,"id":1,"containerType":10},{"itemType":200,"id":2,"containerType":10}])",
      R"([{"id":1},{"id":2}])");
  TickFrames(5);
  ASSERT_TRUE(store->Started());
  // Two containers are in the catalog, but they stand for the same object and must not add it
  // twice.
  ASSERT_EQ(store->ActiveContents().size(), 1u);
  EXPECT_EQ(store->ActiveContents()[0].first, Type::Videos);
  EXPECT_TRUE(videos->IsActive);
  // The last plain container is the one the Videos object opens on.
  EXPECT_EQ(store->VideosContainer()->ID(), 2);
}

}  // namespace
}  // namespace vta::test
