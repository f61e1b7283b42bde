// Bundle downloads against the local server: the cached form keeps one file per address and version and
// opens it again without a request, a damaged cached copy or a new version is fetched again, the plain
// form leaves nothing behind, and a device address opens in place.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/net/AssetBundleDownload.h"
#include "tests/support/server/BundleFiles.h"
#include "tests/support/server/ServerFixture.h"

namespace vta::test {
namespace {

using engine::AssetBundleDownload;
namespace Cache = engine::AssetBundleCache;

class AssetBundleDownloadTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    Server().Route("GET", "bundles/b", Credential::None, [](const LoggedRequest&) {
      return Reply{200, ZipBytes({{"manifest.json", R"({"name": "b", "assets": [{"name": "A", "file": "a.txt"}]})"},
                                  {"a.txt", "hello"}}),
                   {}};
    });
    Server().Route("GET", "bundles/missing", Credential::None, [](const LoggedRequest&) { return Reply{404, "", {}}; });
  }
  std::string Url(const std::string& name) { return Server().BaseUrl() + AppServerDouble::ApiRoot + "bundles/" + name; }
  std::shared_ptr<AssetBundleDownload> Finished(std::shared_ptr<AssetBundleDownload> download) {
    EXPECT_TRUE(RunUntil([&] { return download->IsDone(); }, 30.0f));
    return download;
  }
  size_t Requests() { return Server().RequestsTo("bundles/b").size(); }
};

TEST_F(AssetBundleDownloadTest, TheCacheKeepsOneVersionPerAddressAndFetchesWhatItCannotOpen) {
  auto first = Finished(AssetBundleDownload::GetCached(Url("b"), 3));
  ASSERT_NE(first->Bundle(), nullptr);
  EXPECT_EQ(first->Bundle()->LoadText("A").value_or(""), "hello");
  EXPECT_TRUE(Cache::IsVersionCached(Url("b"), 3));

  auto again = Finished(AssetBundleDownload::GetCached(Url("b"), 3));
  ASSERT_NE(again->Bundle(), nullptr);
  EXPECT_EQ(Requests(), 1u);

  // A damaged cached copy is fetched again and replaced.
  engine::Files::WriteText(Cache::PathFor(Url("b"), 3), "PK\x03\x04 not really");
  auto repaired = Finished(AssetBundleDownload::GetCached(Url("b"), 3));
  ASSERT_NE(repaired->Bundle(), nullptr);
  EXPECT_EQ(Requests(), 2u);

  // A new version replaces the old one.
  auto newer = Finished(AssetBundleDownload::GetCached(Url("b"), 4));
  ASSERT_NE(newer->Bundle(), nullptr);
  EXPECT_EQ(Requests(), 3u);
  EXPECT_TRUE(Cache::IsVersionCached(Url("b"), 4));
  EXPECT_FALSE(Cache::IsVersionCached(Url("b"), 3));

  EXPECT_TRUE(Cache::ClearCache());
  EXPECT_FALSE(Cache::IsVersionCached(Url("b"), 4));
}

TEST_F(AssetBundleDownloadTest, ThePlainFormKeepsNothingAndFailuresSayWhy) {
  auto plain = Finished(AssetBundleDownload::Get(Url("b")));
  ASSERT_NE(plain->Bundle(), nullptr);
  EXPECT_EQ(plain->Bundle()->LoadText("A").value_or(""), "hello");
  EXPECT_FALSE(Cache::IsVersionCached(Url("b"), 0));
  const std::string downloads = engine::Application::TemporaryCachePath() + "/AssetBundleDownloads";
  ASSERT_TRUE(engine::Files::IsDirectory(downloads));
  EXPECT_TRUE(engine::Files::List(downloads).empty());

  auto missing = Finished(AssetBundleDownload::GetCached(Url("missing"), 1));
  EXPECT_EQ(missing->Bundle(), nullptr);
  EXPECT_NE(missing->Error().find("404"), std::string::npos);
  EXPECT_FALSE(Cache::IsVersionCached(Url("missing"), 1));

  // A bundle on the device opens in place, by either form.
  const std::string folder = DataDir() + "/local";
  engine::Files::CreateDirectories(folder);
  engine::Files::WriteText(folder + "/manifest.json", R"({"name": "local", "assets": [{"name": "A", "file": "a.txt"}]})");
  engine::Files::WriteText(folder + "/a.txt", "here");
  auto local = AssetBundleDownload::GetCached("file://" + folder, 1);
  ASSERT_TRUE(local->IsDone());
  ASSERT_NE(local->Bundle(), nullptr);
  EXPECT_EQ(local->Bundle()->LoadText("A").value_or(""), "here");
  auto absent = AssetBundleDownload::Get("file://" + DataDir() + "/absent");
  ASSERT_TRUE(absent->IsDone());
  EXPECT_EQ(absent->Bundle(), nullptr);
  EXPECT_FALSE(absent->Error().empty());
}

}  // namespace
}  // namespace vta::test
