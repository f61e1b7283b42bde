/*
 * Starts a content manager against the local server double and checks what it makes of the
 * descriptors, the files on the device, the saved versions and the server's table. The tests
 * follow one path: lay out files and saved data, start the manager, let the version table arrive,
 * ask for states, and then, in the download tests, update a module. Everything the start reads has
 * to be in place before Start is called, since the choice of copy, the clean-up and the table
 * request all happen there. The data folder outlives a manager, so destroying one and starting
 * another plays the next run of the app. A download additionally depends on GetState having been
 * called first, because that call stores the state the update works from.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "tests/content/ContentFixture.h"

namespace vta::test {
namespace {

using ContentRegistryTest = ContentFixture;

// Which copy of a module's bundle a start picks, from the saved asset version and the files present.
TEST_F(ContentRegistryTest, StartPicksTheCopyByDeliveryAndVersions) {
  // One module per case: what the app ships, what an earlier run left behind, and the copy the
  // start should settle on. An empty savedVersion means the module has no saved record at all,
  // which differs from a saved version of 0.
  struct Case {
    const char* name;
    ContentBootType boot;
    int shippedVersion;
    std::optional<int> savedVersion;
    bool shippedFile;
    bool downloadFile;
    bool inStreamingAssets;
    bool expectDownloadKept;
    int expectVersion;
  };
  // The shipped copy wins a tie: with 3 shipped and 3 saved the download is deleted. When the
  // shipped build is newer the download goes too, but the recorded version depends on the
  // delivery: Preloaded with 4 shipped over 3 saved still reports 3, while Downloadable with 5
  // over 3 reports 5.
  const Case cases[] = {
      {"static", ContentBootType::Static, 1, std::nullopt, false, false, true, false, 1},
      {"preloaded, newer download gone", ContentBootType::Preloaded, 1, 3, true, false, true, false, 3},
      {"preloaded, newer download present", ContentBootType::Preloaded, 1, 3, true, true, false, true, 3},
      {"preloaded, shipped became newer", ContentBootType::Preloaded, 4, 3, true, true, true, false, 3},
      {"downloadable, shipped as new", ContentBootType::Downloadable, 3, 3, true, true, true, false, 3},
      {"downloadable, shipped newer", ContentBootType::Downloadable, 5, 3, true, false, true, false, 5},
      {"downloadable, only the download", ContentBootType::Downloadable, 1, 3, false, true, false, true, 3},
  };
  std::vector<StaticContentInfo> database;
  std::vector<std::pair<int, int>> saved;
  int id = 100;
  // Runs parallel to the cases by index. A type may be registered once per start, so a new case
  // needs a further, different type here.
  const ContentType types[] = {ContentType::Planet,        ContentType::StoryPlayer,  ContentType::DrawingsFree,
                               ContentType::DrawingsMagic, ContentType::DrawingsPhoto, ContentType::Gnombles,
                               ContentType::PellowMiniSafari};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string bundle = "bundle" + std::to_string(i);
    database.push_back(Descriptor(id + static_cast<int>(i), types[i], c.boot, bundle, c.shippedVersion));
    if (c.savedVersion) saved.emplace_back(id + static_cast<int>(i), *c.savedVersion);
    if (c.shippedFile) Touch(Shipped() + bundle);
    if (c.downloadFile) Touch(Downloads() + bundle);
  }
  // Has to be on disk before Start, which merges these versions with the descriptors' own.
  SaveInstalled(saved);
  Start(database);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    auto record = manager->GetContentInfo(types[i]);
    ASSERT_NE(record, nullptr);
    const std::string bundle = "bundle" + std::to_string(i);
    EXPECT_EQ(record->InStreamingAssets, cases[i].inStreamingAssets);
    // The path is filled in even when no file is there: the static case puts none on the device
    // and still points into the shipped folder.
    EXPECT_EQ(record->FilePath, (cases[i].inStreamingAssets ? Shipped() : Downloads()) + bundle);
    // Besides picking a copy, the start deletes a download it did not pick, so a stale file cannot
    // be chosen by a later run.
    EXPECT_EQ(engine::Files::Exists(Downloads() + bundle), cases[i].expectDownloadKept);
    EXPECT_EQ(record->AssetVersion(), cases[i].expectVersion);
    EXPECT_EQ(record->DirPath, ContentManager::GetPersistentDir(types[i]));
    EXPECT_TRUE(engine::Files::IsDirectory(record->DirPath));
    // The registry and the installed table hold the same record.
    EXPECT_EQ(manager->GetContentInfoByID(record->ContentID), record);
  }
  // The merged versions are saved at once.
  auto reloaded = ContentPersistedData::Load(ContentManager::FolderName, ContentManager::FileName);
  // Id 105 is 100 plus index 5, the downloadable module whose shipped version 5 replaced the saved
  // 3. The count is asserted first because at() throws on a missing id.
  ASSERT_TRUE(reloaded.m_InstalledContent.count(105));
  EXPECT_EQ(reloaded.m_InstalledContent.at(105)->AssetVersion(), 5);
  EXPECT_TRUE(manager->Initialized);
}

TEST_F(ContentRegistryTest, RepeatedIdOrTypeStopsStartUp) {
  EXPECT_THROW(Start({Descriptor(1, ContentType::Planet, ContentBootType::Static, "a"),
                      Descriptor(1, ContentType::StoryPlayer, ContentBootType::Static, "b")}),
               std::logic_error);
  // Start stores the manager before StartManager throws, so the pointer is valid here, and the
  // half-started manager is removed before the next one is created.
  engine::DestroyImmediate(&manager->Object());
  EXPECT_THROW(Start({Descriptor(1, ContentType::Planet, ContentBootType::Static, "a"),
                      Descriptor(2, ContentType::Planet, ContentBootType::Static, "b")}),
               std::logic_error);
}

TEST_F(ContentRegistryTest, CleanUpRemovesFilesAndFoldersOfNoDescriptorButKeepsThePlayRoom) {
  // Downloads are matched by bundle name. No descriptor names oldbundle, so it goes, whereas
  // gnombles.manifest stays because it belongs to the bundle gnombles, even though that bundle
  // itself is not on the device.
  Touch(Downloads() + "oldbundle");
  Touch(Downloads() + "gnombles.manifest");
  const std::string root = engine::Application::PersistentDataPath() + "/ContentManager/";
  Touch(root + "RetiredGame/save.vta");
  Touch(root + "PlayRoom/PlayRoomData.vta");
  Touch(root + "Gnombles/save.vta");
  Start({Descriptor(201905, ContentType::Gnombles, ContentBootType::Downloadable, "gnombles")});
  EXPECT_FALSE(engine::Files::Exists(Downloads() + "oldbundle"));
  EXPECT_TRUE(engine::Files::Exists(Downloads() + "gnombles.manifest"));
  EXPECT_FALSE(engine::Files::Exists(root + "RetiredGame"));
  // The play room is not in the database passed to Start; its descriptor is held apart in
  // m_PlayRoomInfo, and the clean-up has to count it as well.
  EXPECT_TRUE(engine::Files::Exists(root + "PlayRoom/PlayRoomData.vta"));
  EXPECT_TRUE(engine::Files::Exists(root + "Gnombles/save.vta"));
  // This test never writes the file itself, so its presence shows both that the start saved its
  // data and that the clean-up left a plain file in the root alone.
  EXPECT_TRUE(engine::Files::Exists(root + "ContentData.vta"));
}

TEST_F(ContentRegistryTest, StatesFollowTheServerTableAndTheCountry) {
  Touch(Shipped() + "planet");
  Touch(Downloads() + "safari");
  // Set before Start, which sends the request at once. Module 4 has asset versions 2, 5 and 3 for
  // its code version, with the highest in the middle, so picking the first or the last entry would
  // fail. Module 5 is offered for code version 9 alone, while its descriptor has 1.
  versionReply.body = Table(
      R"([{"_ContentID":4,"_VersionList":[{"_CodeVersion":1,"_AssetVersion":2,"_URL":"u"},
                                            {"_CodeVersion":1,"_AssetVersion":5,"_URL":"u5"},
                                            {"_CodeVersion":1,"_AssetVersion":3,"_URL":"u3"}]},
          {"_ContentID":5,"_VersionList":[{"_CodeVersion":9,"_AssetVersion":9,"_URL":"u"}]},
          {"_ContentID":201903,"_VersionList":[{"_CodeVersion":1,"_AssetVersion":1,"_URL":"u"}]},
          {"_ContentID":201905,"_VersionList":[]}])",
      "[4,5,201903,201905]", 5);
  auto gone = Descriptor(150, ContentType::DrawingsMagic, ContentBootType::Static, "magic");
  auto always = Descriptor(160, ContentType::DrawingsFree, ContentBootType::Static, "free");
  always.m_AlwaysAvailable = true;
  std::vector<StaticContentInfo> db = {
      Descriptor(4, ContentType::Planet, ContentBootType::Preloaded, "planet", 1),
      Descriptor(5, ContentType::StoryPlayer, ContentBootType::Preloaded, "story", 1),
      Descriptor(201903, ContentType::PellowMiniSafari, ContentBootType::Downloadable, "safari", 0),
      Descriptor(201905, ContentType::Gnombles, ContentBootType::Downloadable, "gnombles"),
      Descriptor(190, ContentType::DrawingsAnimated, ContentBootType::Downloadable, "animated"),
      gone, always};
  // The saved 1 equals the server's asset version for the safari, which is what makes its download
  // current although the descriptor says 0.
  SaveInstalled({{201903, 1}});

  Start(db);
  // Before the table arrives: nothing but the always-available module is available.
  EXPECT_EQ(manager->GetState(ContentType::Planet), ContentState::Unavailable);
  EXPECT_EQ(manager->GetState(ContentType::DrawingsFree), ContentState::Ready);
  ASSERT_TRUE(RunUntil([&] { return manager->RemoteContentUpdated(); }, 30));
  RunFor(0.2f);

  struct Expect {
    ContentType type;
    ContentState state;
  };
  for (auto [type, state] : std::vector<Expect>{
           {ContentType::Planet, ContentState::OutdatedAssetVersion},  // the higher of two builds counts
           {ContentType::StoryPlayer, ContentState::Ready},            // no build for its code version
           {ContentType::PellowMiniSafari, ContentState::Ready},       // download present and current
           {ContentType::Gnombles, ContentState::LocalContentMissing}, // listed, nothing on the device
           {ContentType::DrawingsAnimated, ContentState::Unavailable}, // not in the table, not in the country
           {ContentType::DrawingsMagic, ContentState::Unavailable},    // not in the country
           {ContentType::DrawingsFree, ContentState::Ready},
       }) {
    SCOPED_TRACE(ContentTypeName(type));
    EXPECT_EQ(manager->GetState(type), state);
    // GetState also writes its answer into the record. UpdateContent goes by that stored value, so
    // the two must agree.
    EXPECT_EQ(manager->GetContentInfo(type)->State, state);
  }
  auto build = manager->GetRemoteVersionItem(*manager->GetContentInfo(ContentType::Planet));
  ASSERT_TRUE(build);
  EXPECT_EQ(build->Url(), "u5");
  EXPECT_EQ(manager->GetFocusedContent(), 5);
  // A type that no descriptor registers gives Unavailable instead of an error.
  EXPECT_EQ(manager->GetState(ContentType::Surpriseland), ContentState::Unavailable);

  // The table and the country's list were saved.
  auto saved = ContentPersistedData::Load(ContentManager::FolderName, ContentManager::FileName);
  ASSERT_TRUE(saved.m_RemoteContent);
  EXPECT_EQ(saved.m_RemoteContent->FocusedContent(), 5);
  ASSERT_TRUE(saved.m_CountryAvailabilityTable);
  // The country lists are kept per country id, here the current user's, and the size 4 is the four
  // ids in the reply's country list.
  ASSERT_EQ(saved.m_CountryAvailabilityTable->count(User::Current()->CountryID()), 1u);
  EXPECT_EQ(saved.m_CountryAvailabilityTable->at(User::Current()->CountryID()).CountryAvailability.size(), 4u);
}

TEST_F(ContentRegistryTest, WithoutAnAnswerTheSavedTableServesAndWithoutACountryListAllIsAvailable) {
  std::vector<StaticContentInfo> db = {Descriptor(4, ContentType::Planet, ContentBootType::Preloaded, "planet", 1),
                                       Descriptor(201905, ContentType::Gnombles, ContentBootType::Downloadable, "g")};
  // First run: no network at all. Every module counts as available, download-only ones stay Unavailable.
  versionReply = {500, "{}", {}};
  Start(db);
  RunFor(3);
  EXPECT_FALSE(manager->RemoteContentUpdated());
  // No bundle file was put on the device, yet the module is Ready: without a table there is no
  // newer build to compare with.
  EXPECT_EQ(manager->GetState(ContentType::Planet), ContentState::Ready);
  EXPECT_EQ(manager->GetState(ContentType::Gnombles), ContentState::Unavailable);
  EXPECT_EQ(manager->GetFocusedContent(), 0);
  engine::DestroyImmediate(&manager->Object());

  // A run that got a table, then one whose fetch fails: the saved table is used.
  versionReply = {200, Table(R"([{"_ContentID":4,"_VersionList":[{"_CodeVersion":1,"_AssetVersion":2,"_URL":"u"}]}])",
                             "[4]", 4), {}};
  Start(db);
  ASSERT_TRUE(RunUntil([&] { return manager->RemoteContentUpdated(); }, 30));
  engine::DestroyImmediate(&manager->Object());
  // A reply with status 200 whose body does not parse still ends the fetch, so
  // RemoteContentUpdated turns true, unlike after the 500 above. The manager then falls back on
  // the table saved by the run before.
  versionReply = {200, "not json", {}};
  Start(db);
  ASSERT_TRUE(RunUntil([&] { return manager->RemoteContentUpdated(); }, 30));
  RunFor(0.2f);
  // The saved table offers asset version 2 against the descriptor's 1. The reply of this run
  // carries no versions, so the answer can come from the saved table alone.
  EXPECT_EQ(manager->GetState(ContentType::Planet), ContentState::OutdatedAssetVersion);
  EXPECT_EQ(manager->GetState(ContentType::Gnombles), ContentState::Unavailable);  // not in the country's list
  EXPECT_EQ(manager->GetFocusedContent(), 4);
}

TEST_F(ContentRegistryTest, QrAndCountryLookups) {
  auto planet = Descriptor(4, ContentType::Planet, ContentBootType::Static, "");
  planet.m_QRList = {"VT-Planet"};
  auto story = Descriptor(5, ContentType::StoryPlayer, ContentBootType::Static, "");
  // The first entry differs from the planet's code in case alone, so both modules claim the same
  // code and registration order has to decide.
  story.m_QRList = {"vt-planet", "STORY"};
  Start({Descriptor(1, ContentType::Surpriseland, ContentBootType::Static, ""), planet, story});
  EXPECT_EQ(manager->GetTypeForQR("vt-PLANET"), ContentType::Planet);  // the first registered wins
  EXPECT_EQ(manager->GetTypeForQR("story"), ContentType::StoryPlayer);
  EXPECT_FALSE(manager->GetTypeForQR("other"));
  EXPECT_FALSE(manager->IsContentQR(""));

  ContentCountries countries;
  countries.Countries = {{"1", "Portugal", true, "pt"}, {"2", "Spain", false, "es"}};
  EXPECT_EQ(countries.GetCountryCode("2"), "es");
  // GetCountryCode accepts an id or a code, ignores the case of a code and returns the stored
  // spelling; an unknown value gives an empty string.
  EXPECT_EQ(countries.GetCountryCode("PT"), "pt");
  EXPECT_EQ(countries.GetCountryCode("fr"), "");
  EXPECT_EQ(countries.GetCountryCodeById("1"), "pt");
  EXPECT_EQ(countries.GetCountryIdByCode("es"), "2");
  // Unlike GetCountryCode, this lookup compares the code exactly, so upper case finds nothing.
  EXPECT_EQ(countries.GetCountryIdByCode("ES"), "");
}

// Begins each test with one downloadable module that has no bundle on the device, while the server
// offers asset version 7 in two files, the main bundle and its resources. The table has been
// fetched by then, but no state has been asked for yet.
class ContentDownloadTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // The handlers read the reply members when a request arrives, so a test can change a reply
    // after SetUp and still affect the download.
    Server().Route("GET", "bundles/main", Credential::None, [this](const LoggedRequest& r) {
      mainQueries.push_back(r.query);
      return mainReply;
    });
    Server().Route("GET", "bundles/res", Credential::None, [this](const LoggedRequest&) { return resReply; });
    // The country list is left at its default, an empty one, which does not make the module
    // Unavailable: the download test below finds it as LocalContentMissing.
    versionReply.body = Table("[{\"_ContentID\":201905,\"_VersionList\":[{\"_CodeVersion\":1,\"_AssetVersion\":7,\"_URL\":\"" +
                                  Api("bundles/main") + "\",\"_ResourceURL\":\"" + Api("bundles/res") + "\"}]}]");
    // Survives the start's clean-up because its name belongs to the bundle, which lets the failure
    // test see that a failed update deletes older files too.
    Touch(Downloads() + "gnombles.manifest", "old");
    StartAndFetch({Descriptor(201905, ContentType::Gnombles, ContentBootType::Downloadable, "gnombles")});
    record = manager->GetContentInfo(ContentType::Gnombles);
  }
  // Each outcome has its own counter, so a test can tell a missing callback from a doubled one or
  // from the wrong one.
  void Update() {
    manager->UpdateContent(
        ContentType::Gnombles, [this] { ++completed; }, [this] { ++failed; }, [this] { ++cancelled; },
        [this](float p) { progress.push_back(p); });
  }
  Reply mainReply{200, "MAIN-BYTES", {}};
  Reply resReply{200, "RES-BYTES", {}};
  std::vector<std::string> mainQueries;
  std::shared_ptr<ContentInfo> record;
  int completed = 0, failed = 0, cancelled = 0;
  std::vector<float> progress;
};

TEST_F(ContentDownloadTest, DownloadsBothBundlesAndBecomesReady) {
  // More than a check: the call stores LocalContentMissing in the record, and without it Update
  // would do nothing.
  ASSERT_EQ(manager->GetState(ContentType::Gnombles), ContentState::LocalContentMissing);
  Update();
  ASSERT_TRUE(RunUntil([&] { return completed + failed > 0; }, 60));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(record->State, ContentState::Ready);
  EXPECT_EQ(record->AssetVersion(), 7);
  EXPECT_FALSE(record->InStreamingAssets);
  EXPECT_EQ(record->FilePath, Downloads() + "gnombles");
  EXPECT_EQ(engine::Files::ReadText(Downloads() + "gnombles"), "MAIN-BYTES");
  EXPECT_EQ(engine::Files::ReadText(Downloads() + "gnombles_resources"), "RES-BYTES");
  ASSERT_EQ(mainQueries.size(), 1u);
  // With a start position of 0, rfind can match nowhere but at the beginning, so this says the
  // query starts with t=.
  EXPECT_EQ(mainQueries[0].rfind("t=", 0), 0u);
  auto saved = ContentPersistedData::Load(ContentManager::FolderName, ContentManager::FileName);
  EXPECT_EQ(saved.m_InstalledContent.at(201905)->AssetVersion(), 7);
}

TEST_F(ContentDownloadTest, AFailedResourcesDownloadDeletesTheModulesFilesAndChangesNothing) {
  // Called for its side effect of storing the state; the result is not needed.
  manager->GetState(ContentType::Gnombles);
  // The main bundle is still answered with 200, so this covers an update of which one half
  // succeeds.
  resReply = {404, "missing", {}};
  Update();
  ASSERT_TRUE(RunUntil([&] { return completed + failed > 0; }, 60));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
  for (const char* name : {"gnombles", "gnombles.manifest", "gnombles_resources"})
    EXPECT_FALSE(engine::Files::Exists(Downloads() + name)) << name;
  EXPECT_EQ(record->State, ContentState::LocalContentMissing);
  // Still the descriptor's version. Had the server's 7 been recorded, the module would count as
  // current with no files behind it.
  EXPECT_EQ(record->AssetVersion(), 1);
}

TEST_F(ContentDownloadTest, NothingHappensUnlessTheStoredStateAsksForADownload) {
  // A cancel before any download of the module was started changes nothing.
  manager->CancelUpdate(ContentType::Gnombles);
  // The stored state is still Unkown: no callback, no request.
  Update();
  // Nothing is expected to happen, so there is no event to wait for; the time gives a wrong
  // callback or request the chance to show up.
  RunFor(2);
  EXPECT_EQ(completed + failed + cancelled, 0);
  EXPECT_TRUE(mainQueries.empty());
  // Too little memory: the generic message and the failure callback, so the caller's panel closes; no
  // request.
  manager->GetState(ContentType::Gnombles);
  // Replaces the 2048 the fixture sets, after the state has been stored, so that memory is the one
  // thing left to stop the update.
  engine::Settings::Set("device.systemMemory", "512");
  Update();
  RunFor(2);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed + cancelled, 0);
  EXPECT_TRUE(mainQueries.empty());
  // Planet is not in this fixture's database. An unknown type throws at the call itself instead of
  // reporting through the failure callback.
  EXPECT_THROW(manager->UpdateContent(ContentType::Planet, {}, {}, {}, {}), std::runtime_error);
}

// The start's clean-up takes the folders of contents no longer in the database, and keeps the folders of
// the contents there and each child's own folder (the safari's photos).
TEST_F(ContentRegistryTest, StartKeepsTheChildrensFoldersAndClearsOldContents) {
  const std::string root = engine::Application::PersistentDataPath() + "/" + ContentManager::FolderName + "/";
  // The folders -1 and 42 match no descriptor, just like OldGame, so the clean-up must tell a
  // child's folder from a content's; -1 covers a negative id.
  for (const char* file : {"OldGame/save.vta", "-1/Screens/-1_photo.png", "42/Screens/42_photo.png", "DrawingsFree/x.jpg"})
  {
    engine::Files::CreateDirectories(std::filesystem::path(root + file).parent_path().string());
    engine::Files::WriteText(root + file, "kept?");
  }
  Start({Descriptor(100, ContentType::DrawingsFree, ContentBootType::Static, "bundle", 1)});
  EXPECT_FALSE(engine::Files::Exists(root + "OldGame"));
  for (const char* file : {"-1/Screens/-1_photo.png", "42/Screens/42_photo.png", "DrawingsFree/x.jpg"})
    EXPECT_TRUE(engine::Files::Exists(root + file)) << file;
}

}  // namespace
}  // namespace vta::test
