// The surprise records: creation and update rules of a surprise and a game asset, unlock answers, the
// merge of a catalog answer into the saved record, and the record on a real file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/surprises/SurpriseData.h"
#include "content/surprises/SurpriseInfo.h"
#include "engine/io/Json.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/User.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// A catalog entry whose texts are all derived from the id, so Sv(12) has the name "S12" and the
// code "CODE12". The asset version 2 and thumbnail version 3 are the server's, which the records
// keep as remote versions.
SvSurpriseInfo Sv(int id, int island = 1, bool expired = false) {
  SvSurpriseInfo sv;
  sv.SurpriseID = id;
  sv.Name = "S" + std::to_string(id);
  sv.ThumbnailLink = "http://x/" + std::to_string(id) + ".png";
  sv.ThumbnailVersion = 3;
  sv.DownloadLink = "http://x/" + std::to_string(id);
  sv.AssetName = "Model" + std::to_string(id);
  sv.IslandType = island;
  sv.AssetVersion = 2;
  sv.QRCodes = {"CODE" + std::to_string(id)};
  sv.Expired = expired;
  sv.StarsCost = 40;
  return sv;
}

// A game asset as the server sends it. The bundle name can be chosen, so that tests can tell it
// from the name a record makes up itself.
SvSurpriseGameAsset Asset(int id, const std::string& bundle = "server_bundle", bool expired = false) {
  SvSurpriseGameAsset a;
  a.AssetID = id;
  a.Name = "A" + std::to_string(id);
  a.DownloadLink = "http://x/a" + std::to_string(id);
  a.AssetName = "Game";
  a.BundleName = bundle;
  a.AssetVersion = 5;
  a.Expired = expired;
  return a;
}

// A new record knows the server's versions but has no files yet, which -1 stands for in the local
// versions. Bundle and thumbnail names are built from the id: 12 gives "Surprise12" and "12.png".
TEST(SurpriseInfoTest, NewRecordsTakeLocalBundleNamesAndNoLocalFiles) {
  SurpriseInfo s(Sv(12));
  EXPECT_EQ(s.BundleName(), "Surprise12");
  EXPECT_EQ(s.ThumbnailName(), "12.png");
  EXPECT_EQ(s.CurrentVersion(), -1);
  EXPECT_EQ(s.CurrentCodeVersion(), -1);
  EXPECT_EQ(s.ThumbnailVersion(), -1);
  EXPECT_EQ(s.RemoteVersion(), 2);
  EXPECT_EQ(s.RemoteThumbVersion(), 3);
  EXPECT_EQ(s.StarCost(), 40);
  EXPECT_EQ(s.IslandType(), IslandType::Nature);
  EXPECT_EQ(s.GameType(), ARGameType::Unknown);
  EXPECT_FALSE(s.GameParams().has_value());

  // On creation the server's bundle name is ignored in favour of "SupAsset7"; only a later Update
  // takes it over. The code version of an asset starts at 0, where that of a surprise starts at
  // -1.
  SurpriseGameAssetInfo a(Asset(7, "named_by_server"));
  EXPECT_EQ(a.BundleName(), "SupAsset7");
  EXPECT_EQ(a.CurrentCodeVersion(), 0);
  EXPECT_EQ(a.CurrentVersion(), -1);
  a.Update(Asset(7, "named_by_server"));
  EXPECT_EQ(a.BundleName(), "named_by_server");
}

// Update replaces what the catalog owns, such as name, codes, remote version and island. It must
// not touch what belongs to this device or came with the unlock answer, or downloaded files and
// game progress data would be forgotten.
TEST(SurpriseInfoTest, UpdateKeepsLocalVersionsCodesAndGameData) {
  SurpriseInfo s(Sv(3));
  s.SetCurrentVersion(2);
  s.SetCurrentCodeVersion(9);
  s.SetThumbnailVersion(3);
  s.AddLocalQR("LOCAL");
  SvSurpriseState state;
  state.SurpriseID = 3;
  state.Timestamp = 1234;
  state.GameType = 1;
  state.GameParams = "level=2";
  // The middle asset is expired, so the list must skip it without stopping there.
  state.SurpriseGameAssets = std::vector<SvSurpriseGameAsset>{Asset(1), Asset(2, "b", true), Asset(3)};
  s.UpdateGameData(state);

  SvSurpriseInfo changed = Sv(3, 4);
  changed.Name = "Renamed";
  // Only the server's codes are replaced. Codes added on the device live in a separate list, which
  // still holds "LOCAL" afterwards.
  changed.QRCodes = {"NEW"};
  changed.AssetVersion = 8;
  s.Update(changed);

  EXPECT_EQ(s.Name(), "Renamed");
  EXPECT_EQ(s.QRCodes(), std::vector<std::string>{"NEW"});
  EXPECT_EQ(s.RemoteVersion(), 8);
  EXPECT_EQ(s.IslandType(), IslandType::Fantasy);
  EXPECT_EQ(s.BundleName(), "Surprise3");
  EXPECT_EQ(s.CurrentVersion(), 2);
  EXPECT_EQ(s.CurrentCodeVersion(), 9);
  EXPECT_EQ(s.ThumbnailVersion(), 3);
  EXPECT_EQ(s.LocalQRCodes(), std::vector<std::string>{"LOCAL"});
  EXPECT_EQ(s.GameDataTimestamp(), 1234);
  EXPECT_EQ(s.GameType(), ARGameType::Letters);
  EXPECT_EQ(s.GameParams(), std::optional<std::string>("level=2"));
  EXPECT_EQ(s.AssetList(), (std::vector<int>{1, 3}));  // the expired asset is not listed
}

// An absent list and an empty one mean different things: absent leaves the known assets alone,
// while empty removes them all.
TEST(SurpriseInfoTest, GameAssetListOfAnAnswerReplacesOnlyWhenPresent) {
  SurpriseInfo s(Sv(3));
  SvSurpriseState withAssets;
  withAssets.SurpriseGameAssets = std::vector<SvSurpriseGameAsset>{Asset(4)};
  s.UpdateGameData(withAssets);
  ASSERT_EQ(s.AssetList(), std::vector<int>{4});

  // From JSON: no key keeps the list, an empty array empties it.
  auto without = engine::JsonUtility::FromJson<SvSurpriseState>(R"({"SurpriseID":3,"State":1,"Timestamp":9})");
  // The rest of the answer is still applied, so the timestamp moves to 9 although the assets stay.
  s.UpdateGameData(without);
  EXPECT_EQ(s.AssetList(), std::vector<int>{4});
  EXPECT_EQ(s.GameDataTimestamp(), 9);
  auto empty = engine::JsonUtility::FromJson<SvSurpriseState>(R"({"SurpriseID":3,"SurpriseGameAssets":[]})");
  s.UpdateGameData(empty);
  EXPECT_TRUE(s.AssetList().empty());
}

// Adding the same code twice keeps one entry. "abc" and "ABC" count as two codes because letter
// case matters here, unlike in the branded shortcuts.
TEST(SurpriseInfoTest, LocalCodesAreAddedOnceAndKeysAreReadWithoutUnderscore) {
  SurpriseInfo s(Sv(3));
  s.AddLocalQR("abc");
  s.AddLocalQR("abc");
  s.AddLocalQR("ABC");  // exact comparison
  EXPECT_EQ(s.LocalQRCodes(), (std::vector<std::string>{"abc", "ABC"}));

  // Keys are accepted with and without the leading underscore. BundleName comes in both forms to
  // show which one is used, and the underscored one is put second.
  auto read = engine::JsonUtility::FromJson<SurpriseInfo>(
      R"({"SurpriseID":5,"_Name":"under","BundleName":"Plain","_BundleName":"Underscored","IslandType":3})");
  EXPECT_EQ(read.SurpriseID(), 5);
  EXPECT_EQ(read.Name(), "under");
  EXPECT_EQ(read.BundleName(), "Underscored");  // the saved key wins
  EXPECT_EQ(read.IslandType(), IslandType::City);

  // Writing uses the underscored form, the one that wins when read back.
  const std::string json = engine::JsonUtility::ToJson(s);
  EXPECT_NE(json.find("\"_SurpriseID\":3"), std::string::npos);
  EXPECT_NE(json.find("\"_StarCost\":40"), std::string::npos);
}

// Works on one record for user 7. Some calls take the country as an argument, while others, such
// as GetIslandSurprises and Initialize, go by the signed-in user's country.
class SurpriseDataTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SetCountry("12");
    data = SurpriseData::Load("SurpriseStore", "SurpriseData_7");
  }
  void TearDown() override {
    User::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }

  // The signed-in parent 7, in that country.
  static void SetCountry(const std::string& country) {
    SvUser sv;
    sv.UserID = 7;
    sv.Country = country;
    User::SetCurrent(User::CreateUser(&sv));
  }

  // A catalog answer with one case for each merge rule: surprise 3 and asset 11 are expired,
  // surprise 2 is on another island, and two promotions share island 1. The timestamp is a
  // parameter because the merge depends on it.
  static SvSurpriseData Answer(const std::string& timestamp) {
    SvSurpriseData a;
    a.Timestamp = timestamp;
    a.SurpriseList = {Sv(1, 1), Sv(2, 2), Sv(3, 1, true), Sv(4, 1)};
    a.SurpriseGameAssets = {Asset(10), Asset(11, "x", true)};
    SvPromotion p1{"First", "http://x/p1.png", 1, true, false};
    SvPromotion p2{"Second on the same island", "http://x/p2.png", 1, false, false};
    SvPromotion expired{"Expired", "http://x/p3.png", 2, false, true};
    SvPromotion p4{"City", "", 3, false, false};
    // The expired promotion stands first and p1 comes before p2, so that the order decides which
    // one is kept for the island.
    a.Promotions = {expired, p1, p2, p4};
    // Only the first and third entries name a valid slot. The others have a slot that does not
    // exist and an empty one.
    a.BrandedContent = {{1, "i1", "BRANDED_1"}, {2, "i2", "branded_4"}, {3, "i3", "branded_3"}, {4, "i4", ""}};
    return a;
  }

  SurpriseData data;
};

// Expiry is treated in two ways. An entry that is expired when first seen is never stored, while
// one that expires later stays known and only leaves the country list.
TEST_F(SurpriseDataTest, MergeBuildsTheCountryListAndKeepsExpiredOnesKnown) {
  data.Update(Answer("100"), "12");
  EXPECT_EQ(data.Timestamp(), "100");
  EXPECT_EQ(data.LastCountryID(), "12");
  ASSERT_TRUE(data.CountrySurprises().count("12"));
  EXPECT_EQ(data.CountrySurprises().at("12").List, (std::vector<int>{1, 2, 4}));
  EXPECT_NE(data.GetSurprise(1), nullptr);
  EXPECT_EQ(data.GetSurprise(3), nullptr);  // expired and never seen before
  EXPECT_NE(data.GetAsset(10), nullptr);
  EXPECT_EQ(data.GetAsset(11), nullptr);
  EXPECT_TRUE(data.CountryInitialized());

  // Promotions: one per island, the first not expired wins.
  ASSERT_EQ(data.Promotions().size(), 2u);
  EXPECT_EQ(data.Promotions().at(IslandType::Nature).Name(), "First");
  EXPECT_TRUE(data.Promotions().at(IslandType::Nature).IsStartingPoint());
  EXPECT_TRUE(data.Promotions().count(IslandType::City));
  // Branded shortcuts: only the three slots, letter case ignored, in answer order.
  ASSERT_EQ(data.BrandedContents().size(), 2u);
  EXPECT_EQ(data.BrandedContents()[0].ContentID(), 1);
  EXPECT_EQ(data.BrandedContents()[1].ContentID(), 3);

  // A later answer marks surprise 4 expired: it stays known, only the country list drops it.
  SvSurpriseData later = Answer("200");
  // Surprise 2 is missing from this answer altogether and 4 is expired. Both leave the list, which
  // becomes {1}, and both can still be looked up.
  later.SurpriseList = {Sv(1, 1), Sv(4, 1, true)};
  data.Update(later, "12");
  EXPECT_EQ(data.CountrySurprises().at("12").List, std::vector<int>{1});
  EXPECT_NE(data.GetSurprise(4), nullptr);
  EXPECT_NE(data.GetSurprise(2), nullptr);
}

// An equal timestamp means the surprise catalog has not changed, so surprise 9 is ignored and
// country 34 gets no list. Promotions, branded shortcuts and the last country are still taken from
// the answer, even when the promotions are empty.
TEST_F(SurpriseDataTest, AnAnswerWithTheStoredTimestampLeavesTheSurprises) {
  data.Update(Answer("100"), "12");
  data.GetSurprise(1)->SetCurrentVersion(2);
  SvSurpriseData same = Answer("100");
  same.SurpriseList = {Sv(9, 1)};
  same.Promotions = {};
  same.BrandedContent = {{5, "i5", "branded_2"}};
  data.Update(same, "34");
  EXPECT_EQ(data.GetSurprise(9), nullptr);
  EXPECT_EQ(data.CountrySurprises().at("12").List, (std::vector<int>{1, 2, 4}));
  EXPECT_FALSE(data.CountrySurprises().count("34"));
  EXPECT_TRUE(data.Promotions().empty());
  ASSERT_EQ(data.BrandedContents().size(), 1u);
  EXPECT_EQ(data.BrandedContents()[0].ContentID(), 5);
  EXPECT_EQ(data.LastCountryID(), "34");
}

// A list is worked out at the first request and then reused. The second answer leaves only
// surprise 2, yet the island still shows {1, 4} until InvalidateCountry is called.
TEST_F(SurpriseDataTest, IslandListsAreKeptUntilTheCountryIsInvalidated) {
  data.Update(Answer("100"), "12");
  EXPECT_EQ(data.GetIslandSurprises(IslandType::Nature), (std::vector<int>{1, 4}));
  EXPECT_EQ(data.GetIslandSurprises(IslandType::Creative), std::vector<int>{2});

  SvSurpriseData later = Answer("200");
  later.SurpriseList = {Sv(2, 2)};
  data.Update(later, "12");
  EXPECT_EQ(data.GetIslandSurprises(IslandType::Nature), (std::vector<int>{1, 4}));  // not recomputed
  // Besides dropping the kept lists this sets the timestamp back to "0", so that no stored
  // timestamp matches the next answer.
  data.InvalidateCountry();
  EXPECT_EQ(data.Timestamp(), "0");
  // Worked out again from the list {2}, whose only surprise is on the other island.
  EXPECT_TRUE(data.GetIslandSurprises(IslandType::Nature).empty());

  SetCountry("99");
  data.InvalidateCountry();
  EXPECT_TRUE(data.GetIslandSurprises(IslandType::Creative).empty());  // no list for that country
}

// Country 12 has a list from the merge, so its timestamp is kept. Country 55 has none, and a
// timestamp earned for another country would hide that, so it goes back to "0".
TEST_F(SurpriseDataTest, InitializeAsksForTheFullCatalogOnlyForAnUnknownCountry) {
  data.Update(Answer("100"), "12");
  data.Initialize();
  EXPECT_EQ(data.Timestamp(), "100");
  SetCountry("55");
  data.Initialize();
  EXPECT_EQ(data.Timestamp(), "0");
  EXPECT_FALSE(data.CountryInitialized());
}

// Changes each kind of data, saves, and loads into a second object, so the checks see what came
// from the file and not what was in memory.
TEST_F(SurpriseDataTest, RecordSurvivesAFileRoundTrip) {
  data.Update(Answer("100"), "12");
  SvSurpriseState state;
  state.SurpriseID = 2;
  state.GameType = 1;
  state.SurpriseGameAssets = std::vector<SvSurpriseGameAsset>{Asset(20, "named")};
  // The assets of an unlock answer also enter the common asset list, where asset 20 is new and so
  // gets the name "SupAsset20" instead of "named".
  ASSERT_NE(data.UpdateSurpriseGameData(state), nullptr);
  data.AddLocalQR(2, "scanned");
  data.Save();
  // The path is made of the data folder, the two names given to Load and the ending ".vta".
  EXPECT_EQ(data.FilePath(), DataDir() + "/SurpriseStore/SurpriseData_7.vta");

  SurpriseData back = SurpriseData::Load("SurpriseStore", "SurpriseData_7");
  EXPECT_EQ(back.Timestamp(), "100");
  EXPECT_EQ(back.LastCountryID(), "12");
  ASSERT_NE(back.GetSurprise(2), nullptr);
  EXPECT_EQ(back.GetSurprise(2)->AssetList(), std::vector<int>{20});
  EXPECT_EQ(back.GetSurprise(2)->LocalQRCodes(), std::vector<std::string>{"scanned"});
  ASSERT_NE(back.GetAsset(20), nullptr);
  EXPECT_EQ(back.GetAsset(20)->BundleName(), "SupAsset20");
  EXPECT_EQ(back.Promotions().at(IslandType::Nature).Name(), "First");
  EXPECT_EQ(back.CountrySurprises().at("12").List, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(back.BrandedContents().size(), 2u);

  // Checks the stored key names themselves, since renaming one on both the reading and the writing
  // side would pass the round trip but lose files saved earlier.
  const std::string json = SurpriseData::ReadFile(back.FilePath());
  for (const char* key : {"_Timestamp", "_SurpriseDictionary", "_CountrySurprises", "_AssetsList", "_PromoList",
                          "_LastCountryID", "_BrandedContents", "\"keys\"", "\"values\"", "\"List\""})
    EXPECT_NE(json.find(key), std::string::npos) << key;
}

// Null tells the caller that the surprise is not known. The answer's assets are dropped with it,
// and adding a code does not create a record either.
TEST_F(SurpriseDataTest, UnlockAnswerForAnUnknownSurpriseChangesNothing) {
  SvSurpriseState state;
  state.SurpriseID = 77;
  state.SurpriseGameAssets = std::vector<SvSurpriseGameAsset>{Asset(30)};
  EXPECT_EQ(data.UpdateSurpriseGameData(state), nullptr);
  EXPECT_EQ(data.GetAsset(30), nullptr);
  data.AddLocalQR(77, "code");
  EXPECT_TRUE(data.Surprises().empty());
}

}  // namespace
}  // namespace vta::test
