// The surprise store against the local app-server double: the catalog fetch and merge, unlock answers,
// downloads of a surprise's files over real HTTP, and loading the downloaded files back.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "content/surprises/SurpriseStore.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/User.h"
#include "tests/services/ServiceClientFixture.h"
#include "content/cache/CacheManager.h"
#include "content/manager/ContentTemplates.h"
#include "tests/support/ActionRecorder.h"

namespace vta::test {
namespace {

// A one-file bundle holding the named assets.
std::string Bundle(const std::map<std::string, std::string>& assets) {
  // The JSON is put together by hand and only the data is encoded. An asset may hold any bytes,
  // but a name goes in as it is and must not contain quotes or backslashes.
  std::string json = R"({"name":"b","assets":[)";
  bool first = true;
  for (const auto& [name, data] : assets) {
    if (!first) json += ",";
    first = false;
    json += R"({"name":")" + name + R"(","type":"file","data":")" + engine::Base64::Encode(std::string_view(data)) + "\"}";
  }
  return json + "]}";
}

// A really encoded picture of 4 by 2 pixels, because tests load it back as a thumbnail and as a
// promotion sprite; plain placeholder text would not decode.
std::string Png() {
  engine::Texture2D texture(4, 2);
  auto bytes = texture.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// The routes read `catalogStatus`, `catalogBody` and `files` when a request arrives, so a test can
// change an answer between two requests. The store is not made in `SetUp` but by the first call of
// `Store()`, which leaves a test room to prepare the catalog, the files or a saved record before
// the first fetch.
class SurpriseStoreTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    Server().Route("GET", "v3/surprisery", Credential::None, [this](const LoggedRequest&) {
      return Reply{catalogStatus, catalogBody, {}};
    });
    // `name` is captured by value, since the loop variable is gone by the time a request comes;
    // the literal it points to lives on. A name taken out of `files` answers 404, which is how a
    // test makes one transfer fail.
    for (const char* name : {"model", "thumb", "game"}) {
      Server().Route("GET", std::string("files/") + name, Credential::None, [this, name](const LoggedRequest&) {
        auto it = files.find(name);
        if (it == files.end()) return Reply{404, "missing", {}};
        return Reply{200, it->second, {}};
      });
    }
    files["model"] = Bundle({{"Owl", "owl-model"}});
    files["thumb"] = Png();
    files["game"] = Bundle({{"Owl", "owl-game"}});
    catalogBody = CatalogJson("100", "model", "thumb", "game");
  }

  void TearDown() override {
    // The recorder is a member of this fixture, so the store must let go of it before the fixture
    // is destroyed. Without a store made by `Store()` there is nothing to unregister.
    if (m_store) SurpriseStore::Instance()->UnregisterObserver(&log);
    ServiceClientFixture::TearDown();
  }

  std::string File(const std::string& name) { return Server().BaseUrl() + AppServerDouble::ApiRoot + "files/" + name; }

  // Takes route names, not links; `File` turns them into full addresses on the double. Surprise 5
  // has a model to download, while surprise 6 is flat and has only a thumbnail. Both, and the one
  // promotion, are on island type 1, which the tests read back as Nature. The game asset 40 is
  // listed here, but nothing ties it to surprise 5 until an unlock does.
  std::string CatalogJson(const std::string& timestamp, const std::string& model, const std::string& thumb,
                          const std::string& game) {
    return R"({"Timestamp":")" + timestamp + R"(","SurpriseList":[
      {"SurpriseID":5,"Name":"Owl","DownloadLink":")" + File(model) + R"(","ThumbnailLink":")" + File(thumb) +
           R"(","ThumbnailVersion":1,"AssetName":"Owl","IslandType":1,"AssetVersion":2,"QRCodes":["OWL-1"]},
      {"SurpriseID":6,"Name":"Flat","ThumbnailLink":")" + File(thumb) + R"(","ThumbnailVersion":1,"Is2D":true,
       "IslandType":1,"QRCodes":["FLAT-1"]}],
      "SurpriseGameAssets":[{"AssetID":40,"DownloadLink":")" + File(game) + R"(","AssetVersion":1}],
      "Promotions":[{"Name":"P","ImageLink":")" + File(thumb) + R"(","IslandType":1}],
      "BrandedContent":[{"ContentID":150,"ImageURL":"x","PlayroomID":"branded_1"}]})";
  }

  // Creates the store and waits for its first catalog fetch.
  SurpriseStore& Store() {
    // Only the first call creates and waits; later calls return the same store. The wait is for
    // the end of the fetch, not for its success, so a test with a failing catalog gets its store
    // as well. The observer is registered before the frames run, so the recorder hears what the
    // store sends during them.
    if (!m_store) {
      m_store = SurpriseStore::Instance();
      m_store->RegisterObserver(&log);
      Frames(1);
      RunUntil([&] { return !m_store->IsFetching(); }, 120);
    }
    return *m_store;
  }

  void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

  // Unlocks surprise 5 with the AR game asset 40, as the camera service reports it.
  void UnlockWithGame() {
    // State 1 is the accepted answer, in contrast to the -1 of a refusal. `GameType` 1 comes back
    // from a load as `ARGameType::Letters`, and `BundleName` becomes the name of the file under
    // SurpriseAssets.
    auto state = std::make_shared<SvSurpriseState>();
    state->SurpriseID = 5;
    state->State = 1;
    state->GameType = 1;
    state->Timestamp = 900;
    SvSurpriseGameAsset asset;
    asset.AssetID = 40;
    asset.DownloadLink = File("game");
    asset.BundleName = "owl_game";
    asset.AssetVersion = 1;
    state->SurpriseGameAssets = std::vector<SvSurpriseGameAsset>{asset};
    Dispatch(std::make_shared<SPUpdateSurprise>(state, "OWL-1"));
  }

  // Returns the event numbered `count`, starting from one, or null if it does not arrive in time.
  // It counts everything recorded since the log was last cleared, so the second result of a test
  // needs `count` 2; asking for 1 again would return the old event at once.
  template <class E>
  std::shared_ptr<E> WaitFor(size_t count = 1) {
    RunUntil([&] { return log.Events<E>().size() >= count; }, 60);
    auto all = log.Events<E>();
    return all.size() >= count ? all[count - 1] : nullptr;
  }

  // Counts since the server's log was last cleared, so tests compare totals: a number that stays
  // the same proves that nothing was transferred.
  size_t FileRequests() { return Server().RequestsTo("files/").size(); }

  int catalogStatus = 200;
  std::string catalogBody;
  std::map<std::string, std::string> files;
  ActionRecorder log;
  // Not owned by the fixture. A test that destroys the store must set this to null, or `Store()`
  // would hand out the dead object and `TearDown` would treat it as alive.
  SurpriseStore* m_store = nullptr;
};

TEST_F(SurpriseStoreTest, FirstFetchAsksForTheFullCatalogAndSavesTheMerge) {
  SurpriseStore& store = Store();
  auto sent = Server().RequestsTo("v3/surprisery");
  ASSERT_EQ(sent.size(), 1u);
  // With no saved record there is no catalog version to send, and 0 asks for the whole catalog.
  EXPECT_NE(sent[0].query.find("timestamp=0"), std::string::npos) << sent[0].query;
  EXPECT_NE(sent[0].query.find("codeVersion=" + std::to_string(store.CodeVersion())), std::string::npos);
  ASSERT_NE(store.GetSurprise(5), nullptr);
  EXPECT_EQ(store.GetIslandSurprises(IslandType::Nature), (std::vector<int>{5, 6}));
  EXPECT_EQ(store.BrandedContents().size(), 1u);
  EXPECT_TRUE(store.Promotions().count(IslandType::Nature));
  EXPECT_EQ(store.OnBoardingSurprise(), nullptr);

  // Reads the record into a second object from disk, so the checks cover what was written and not
  // what the store holds in memory.
  SurpriseData saved = SurpriseData::Load("SurpriseStore", "SurpriseData_Guest");
  EXPECT_EQ(saved.Timestamp(), "100");
  EXPECT_NE(saved.GetSurprise(6), nullptr);
  EXPECT_TRUE(engine::Files::IsDirectory(DataDir() + "/SurpriseStore/SurpriseAssets"));
}

TEST_F(SurpriseStoreTest, FailedFetchKeepsTheRecordAndACountryChangeAsksForEverything) {
  // Must be set before `Store()`, which runs the first fetch.
  catalogStatus = 500;
  SurpriseStore& store = Store();
  EXPECT_EQ(store.GetSurprise(5), nullptr);
  // A failed answer leaves no record file behind, not even an empty one.
  EXPECT_FALSE(engine::Files::Exists(DataDir() + "/SurpriseStore/SurpriseData_Guest.vta"));

  catalogStatus = 200;
  // The new country starts a second fetch on the same store, without recreating it. It again sends
  // 0 and this time fills the record.
  Dispatch(std::make_shared<VTUserCountryChanged>("de"));
  RunUntil([&] { return !store.IsFetching(); }, 120);
  auto sent = Server().RequestsTo("v3/surprisery");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[1].query.find("timestamp=0"), std::string::npos);
  EXPECT_NE(store.GetSurprise(5), nullptr);
}

TEST_F(SurpriseStoreTest, DownloadFetchesOnlyWhatIsBehindAndLoadsTheModels) {
  Store();
  UnlockWithGame();
  Dispatch(std::make_shared<SPDownloadRequest>(5));
  auto done = WaitFor<SPDownloadSurpriseResult>();
  ASSERT_TRUE(done);
  EXPECT_TRUE(done->Success);
  // One request each for the model, the thumbnail and the game bundle.
  EXPECT_EQ(FileRequests(), 3u);
  const std::string root = DataDir() + "/SurpriseStore/";
  EXPECT_TRUE(engine::Files::Exists(root + "Surprise5"));
  EXPECT_TRUE(engine::Files::Exists(root + "5.png"));
  EXPECT_TRUE(engine::Files::Exists(root + "SurpriseAssets/owl_game"));
  const SurpriseInfo* owl = Store().GetSurprise(5);
  // The versions come from the catalog: `AssetVersion` 2 for the model and `ThumbnailVersion` 1
  // for the picture. The next request compares against them to decide what is behind.
  EXPECT_EQ(owl->CurrentVersion(), 2);
  EXPECT_EQ(owl->CurrentCodeVersion(), Store().CodeVersion());
  EXPECT_EQ(owl->ThumbnailVersion(), 1);

  // Everything is current: no transfer, success at once.
  Dispatch(std::make_shared<SPDownloadRequest>(5));
  auto again = WaitFor<SPDownloadSurpriseResult>(2);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->Success);
  EXPECT_EQ(FileRequests(), 3u);

  // The game request also fills `GameTemplateList`, keyed by asset ID. The plain request further
  // down loads the same surprise and leaves the list unset, which is different from an empty list.
  Dispatch(std::make_shared<SPGameRequestLoad>(5));
  auto loaded = WaitFor<SPLoadResult>();
  ASSERT_TRUE(loaded && loaded->Success && loaded->LoadResult);
  const SurpriseLoadResult& r = *loaded->LoadResult;
  EXPECT_EQ(r.SurpriseID, 5);
  EXPECT_EQ(r.GameType, ARGameType::Letters);
  EXPECT_EQ(r.IslandType, IslandType::Nature);
  ASSERT_TRUE(r.SurpriseTemplate);
  EXPECT_EQ(std::string(r.SurpriseTemplate->Data.begin(), r.SurpriseTemplate->Data.end()), "owl-model");
  ASSERT_TRUE(r.GameTemplateList.has_value());
  // Checked before `at(40)`, so a missing asset ends the test with a message instead of an
  // exception.
  ASSERT_TRUE(r.GameTemplateList->count(40));
  const auto& game = r.GameTemplateList->at(40);
  ASSERT_TRUE(game);
  EXPECT_EQ(std::string(game->Data.begin(), game->Data.end()), "owl-game");

  Dispatch(std::make_shared<VTSurpriseRequestLoad>(5));
  auto plain = WaitFor<SPLoadResult>(2);
  ASSERT_TRUE(plain && plain->Success);
  EXPECT_FALSE(plain->LoadResult->GameTemplateList.has_value());
}

TEST_F(SurpriseStoreTest, FailedFileStopsTheDownloadAndKeepsWhatArrived) {
  // Surprise 5 is not unlocked in this test, so its download consists of the model and the
  // thumbnail only.
  files.erase("thumb");
  Store();
  Dispatch(std::make_shared<SPDownloadRequest>(5));
  auto failed = WaitFor<SPDownloadSurpriseResult>();
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->Success);
  // The model arrived before the thumbnail failed and keeps its version 2, while the thumbnail
  // stays at -1, meaning none is held. Recording each file on its own is what lets the retry below
  // skip the model.
  EXPECT_EQ(Store().GetSurprise(5)->CurrentVersion(), 2);
  EXPECT_EQ(Store().GetSurprise(5)->ThumbnailVersion(), -1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Surprise 5 could not be downloaded"), 1) << "the log says so";

  files["thumb"] = Png();
  // Clears the requests of the first attempt, so that the single request found below belongs to
  // the retry.
  Server().ClearLog();
  Dispatch(std::make_shared<SPDownloadRequest>(5));
  auto done = WaitFor<SPDownloadSurpriseResult>(2);
  ASSERT_TRUE(done && done->Success);
  auto fetched = Server().RequestsTo("files/");
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_NE(fetched[0].path.find("thumb"), std::string::npos);
}

TEST_F(SurpriseStoreTest, UnknownSurprisesFailAtOnce) {
  Store();
  Dispatch(std::make_shared<SPDownloadRequest>(404));
  // Read right after the dispatch, with no frame in between: the refusal has to come before
  // `Dispatch` returns. The ID 404 is simply one that the catalog lacks, not a status code.
  auto download = log.Events<SPDownloadSurpriseResult>();
  ASSERT_EQ(download.size(), 1u);
  EXPECT_FALSE(download[0]->Success);
  EXPECT_EQ(download[0]->SurpriseID, 404);
  Dispatch(std::make_shared<SPGameRequestLoad>(404));
  // Unlike the download, the load is given one frame to answer.
  Frames(1);
  auto load = log.Events<SPLoadResult>();
  ASSERT_EQ(load.size(), 1u);
  EXPECT_FALSE(load[0]->Success);
  EXPECT_FALSE(load[0]->LoadResult);
}

TEST_F(SurpriseStoreTest, RefusedCodeIsKeptOnceAndCodesFindOnlySurprisesWithAGame) {
  SurpriseStore& store = Store();
  // The catalog already lists this code for surprise 5, so the null comes from the missing game
  // and not from an unknown code. The explicit `std::string` selects the lookup by code over the
  // one by ID.
  EXPECT_EQ(store.GetSurprise(std::string("OWL-1")), nullptr);  // no AR game yet
  UnlockWithGame();
  EXPECT_EQ(store.GetSurprise(std::string("owl-1")), store.GetSurprise(5));  // case ignored

  auto refused = std::make_shared<SvSurpriseState>();
  refused->SurpriseID = 5;
  // A refusal does not drop the code: it is kept with the surprise as a local code and can be
  // looked up like a printed one. Sending it twice shows that it is stored once.
  refused->State = -1;
  refused->GameType = 1;
  Dispatch(std::make_shared<SPUpdateSurprise>(refused, "SHOP-77"));
  Dispatch(std::make_shared<SPUpdateSurprise>(refused, "SHOP-77"));
  EXPECT_EQ(store.GetSurprise(5)->LocalQRCodes(), std::vector<std::string>{"SHOP-77"});
  EXPECT_EQ(store.GetSurprise(std::string("shop-77")), store.GetSurprise(5));
  EXPECT_EQ(store.GetSurprise(std::string("FLAT-1")), nullptr);
}

TEST_F(SurpriseStoreTest, LoadFailsForOtherCodeVersionsAndUnreadableModels) {
  Store();
  UnlockWithGame();
  Dispatch(std::make_shared<SPDownloadRequest>(5));
  ASSERT_TRUE(WaitFor<SPDownloadSurpriseResult>()->Success);

  // A model bundle that cannot be opened, and no shipped fallback: the load fails.
  engine::Files::WriteText(DataDir() + "/SurpriseStore/Surprise5", "garbage");
  Dispatch(std::make_shared<VTSurpriseRequestLoad>(5));
  auto broken = WaitFor<SPLoadResult>();
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken->Success);

  // The 2D surprise loads its thumbnail as the picture.
  Dispatch(std::make_shared<SPDownloadRequest>(6));
  // The count is 2 because the result for surprise 5 is already in the log.
  ASSERT_TRUE(WaitFor<SPDownloadSurpriseResult>(2)->Success);
  Dispatch(std::make_shared<VTSurpriseRequestLoad>(6));
  auto flat = WaitFor<SPLoadResult>(2);
  ASSERT_TRUE(flat && flat->Success);
  EXPECT_TRUE(flat->LoadResult->Thumbnail);
  EXPECT_FALSE(flat->LoadResult->SurpriseTemplate);

  // A build of another code version does not open files stamped with this one.
  engine::Settings::Set(SurpriseStore::CodeVersionSetting, std::to_string(Store().CodeVersion() + 1));
  // Order matters here. The observer leaves while the store still exists, the pointer is cleared
  // so that `Store()` makes a new one, and the log is emptied so that `WaitFor` counts from one
  // again. The changed setting has to be in place before the new store starts.
  SurpriseStore::Instance()->UnregisterObserver(&log);
  engine::DestroyImmediate(&m_store->Object());
  m_store = nullptr;
  log.events.clear();
  Store();
  Dispatch(std::make_shared<SPGameRequestLoad>(5));
  // The files are still on disk, but the saved record stamps them with the former code version, so
  // the new store fails the load.
  auto stale = WaitFor<SPLoadResult>();
  ASSERT_TRUE(stale);
  EXPECT_FALSE(stale->Success);
}

TEST_F(SurpriseStoreTest, AGameAssetWhoseNameWouldLeaveTheFolderIsSkippedAndTheRestKept) {
  Store();
  auto state = std::make_shared<SvSurpriseState>();
  state->SurpriseID = 5;
  state->State = 1;
  SvSurpriseGameAsset unsafe;
  unsafe.AssetID = 40;
  unsafe.DownloadLink = File("game");
  unsafe.BundleName = "../../escaped";
  // A copy that differs only in ID and name, so the name alone decides which of the two is kept.
  SvSurpriseGameAsset plain = unsafe;
  plain.AssetID = 41;
  plain.BundleName = "owl_game_2";
  state->SurpriseGameAssets = std::vector<SvSurpriseGameAsset>{unsafe, plain};
  Dispatch(std::make_shared<SPUpdateSurprise>(state, ""));
  Dispatch(std::make_shared<SPDownloadRequest>(5));
  auto done = WaitFor<SPDownloadSurpriseResult>();
  ASSERT_TRUE(done);
  EXPECT_TRUE(done->Success);
  // From SurpriseStore/SurpriseAssets, two steps up lead to the data folder itself, so this is
  // where the file would have landed.
  EXPECT_FALSE(engine::Files::Exists(DataDir() + "/escaped"));
  ASSERT_NE(Store().Data().GetAsset(41), nullptr);
  EXPECT_TRUE(engine::Files::Exists(Store().SurpriseAssetPath() + Store().Data().GetAsset(41)->BundleName()));
  // The skipped asset is logged exactly once, although both the update and the download have run
  // by then.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "not a plain file name"), 1);
}

// The catalog version is the server's text: it goes back exactly as the record stored it.
TEST_F(SurpriseStoreTest, TheStoredCatalogVersionIsSentBackAsItsText) {
  auto user = User::Current();
  ASSERT_NE(user, nullptr);
  SvSurpriseData answer;
  answer.Timestamp = "1700000000.5";
  // The fraction makes any trip through an integer visible, as the .5 would be lost.
  SurpriseData record;
  // Has to be the path the store itself reads for a guest, and the record has to be saved before
  // `Store()`, whose first fetch is the one under test.
  record.SetFilePath(SurpriseStore::FolderName, std::string(SurpriseStore::FileName) + "_Guest");
  record.Update(answer, user->CountryID());
  record.Save();
  Store();
  auto sent = Server().RequestsTo("v3/surprisery");
  ASSERT_EQ(sent.size(), 1u);
  // The trailing ampersand marks the end of the value, so added digits would fail the check too.
  EXPECT_NE(sent[0].query.find("timestamp=1700000000.5&"), std::string::npos) << sent[0].query;
}

// Promotion pictures come through the image loader and the resource cache, as every picture of the app:
// two asking at once share one transfer.
TEST_F(SurpriseStoreTest, PromotionImageIsLoadedOnceAndMissingOnesFail) {
  RegisterContentTemplates(Eng().Templates());
  ASSERT_NE(CacheManager::Instance(), nullptr);
  // The loader asks for the picture's small form.
  Server().Route("GET", "files/thumb_SMALL", Credential::None, [this](const LoggedRequest&) { return Reply{200, files["thumb"], {}}; });
  SurpriseStore& store = Store();
  // Taken after the catalog fetch, so the difference below counts only what the promotion picture
  // needs.
  const size_t before = FileRequests();
  int completed = 0, failed = 0;
  std::shared_ptr<engine::Sprite> first;
  for (int i = 0; i < 2; ++i)
    store.GetPromoImage(IslandType::Nature, [&](std::shared_ptr<engine::Sprite> s) { ++completed; first = s; },
                        [&] { ++failed; });
  // Waits until both callers have an answer of either kind, so a failure ends the wait instead of
  // running into the limit.
  RunUntil([&] { return completed + failed > 1; }, 60);
  ASSERT_EQ(completed, 2);
  ASSERT_TRUE(first);
  const size_t fetched = FileRequests();
  EXPECT_EQ(fetched, before + 1);
  store.GetPromoImage(IslandType::Nature, [&](std::shared_ptr<engine::Sprite> s) { EXPECT_EQ(s, first); ++completed; });
  EXPECT_EQ(completed, 3);  // at once, from the sprite made before
  EXPECT_EQ(FileRequests(), fetched);
  // The catalog has no promotion for City, so the failure callback runs before the call returns
  // and nothing is waited for.
  store.GetPromoImage(IslandType::City, [&](std::shared_ptr<engine::Sprite>) { ++completed; }, [&] { ++failed; });
  EXPECT_EQ(failed, 1);
}

}  // namespace
}  // namespace vta::test
