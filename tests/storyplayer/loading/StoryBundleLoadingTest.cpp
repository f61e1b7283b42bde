// Pictures and sounds loaded out of story bundles served over HTTP on 127.0.0.1: one download per bundle
// address shared by every waiting request, uses counted per object load and the bundle unloaded with the
// last release, the versioned device cache, failed downloads that later requests try again, the three
// kinds of picture, and collections that finish only when all their operations have.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/media/images/Sprite.h"
#include "tests/storyplayer/loading/StoryLoadingFixture.h"

namespace vta::test {
namespace {

// Loads pictures, sounds and fonts through the real load operations and checks the results
// together with the bookkeeping behind them. SetUp serves small zip bundles made in memory, and
// this manifest names the assets of the main one. A test wraps resource records in operations,
// runs them until finished, then compares the filled records with the download count, the use
// count per bundle, the reported failures and the log. Operations write into the records they were
// given, so those records are declared first and outlive them.
const char* kPageManifest = R"({"name": "page1",
  "assets": [{"name": "Background", "type": "sprite", "file": "bg.png"},
             {"name": "Sheet", "type": "texture", "file": "sheet.png"},
             {"name": "Stars", "type": "sprite", "file": "stars.png",
              "sprites": [{"name": "a", "x": 0, "y": 0, "width": 32, "height": 32},
                          {"name": "b", "x": 32, "y": 0, "width": 32, "height": 32}]},
             {"name": "Hello", "type": "audio", "file": "hello.wav"}]})";

class StoryBundleLoadingTest : public StoryLoadingFixture {
 protected:
  void SetUp() override {
    StoryLoadingFixture::SetUp();
    // The sizes are chosen to be recognised later: a 64 wide background, a 512 x 256 sheet that
    // holds 4 x 2 cells of 128, and a sound of 400 samples.
    Serve("page1", ZipBytes({{"manifest.json", kPageManifest},
                             {"bg.png", PngBytes(64, 32)},
                             {"sheet.png", PngBytes(512, 256)},
                             {"stars.png", PngBytes(64, 32)},
                             {"hello.wav", WavBytes(400)}}));
    // The download itself succeeds here; only opening the data as a bundle fails.
    Serve("garbage", "not a bundle");
  }
};

TEST_F(StoryBundleLoadingTest, TwoUsersOfABundleMakeOneDownloadAndItUnloadsWithTheLastRelease) {
  StoryImageResource background = Image("page1", "Background");
  StoryAudioResource hello;
  hello.URL = Url("page1");
  hello.AssetName = "Hello";
  // The flag selects a preload when true, which only fetches the bundle; false also loads the
  // object into the record.
  auto image = std::make_shared<StoryImageResourceLoadOperation>(background, false);
  auto sound = std::make_shared<StoryAudioResourceLoadOperation>(hello, false);
  // Both operations run side by side, so the second asks for the address while the first download
  // may still be under way.
  ASSERT_TRUE(RunUntilFinished({image, sound}));
  EXPECT_TRUE(image->Success());
  EXPECT_TRUE(sound->Success());
  EXPECT_EQ(Downloads("page1"), 1u);
  ASSERT_EQ(background.Sprites.size(), 1u);
  EXPECT_EQ(background.Sprites[0]->GetRect().width, 64.0f);
  ASSERT_NE(hello.Clip, nullptr);
  EXPECT_EQ(hello.Clip->Samples(), 400);
  // One use for the picture and one for the sound, although they share a bundle.
  EXPECT_EQ(Uses("page1"), 2);

  // A reference of the test's own, so the bundle can still be asked whether it was unloaded after
  // the manager has let go of it.
  std::shared_ptr<engine::AssetBundle> bundle = manager->AssetBundleRefMap.at(Url("page1")).AssetBundle;
  // The first release takes the count from 2 to 1 and must leave the bundle usable for the other
  // holder; the second takes it to 0 and unloads.
  manager->UnloadAssetBundle(Url("page1"));
  EXPECT_TRUE(manager->IsAssetBundleLoaded(Url("page1")));
  EXPECT_EQ(Uses("page1"), 1);
  manager->UnloadAssetBundle(Url("page1"));
  EXPECT_FALSE(manager->IsAssetBundleLoaded(Url("page1")));
  EXPECT_TRUE(bundle->IsUnloaded());
  manager->UnloadAssetBundle(Url("page1"));  // nothing left to release
  EXPECT_TRUE(failures.empty());
}

TEST_F(StoryBundleLoadingTest, APreloadDownloadsWithoutAUseAndTheCacheKeepsTheBundleForItsVersion) {
  StoryImageResource background = Image("page1", "Background");
  auto preload = std::make_shared<StoryImageResourceLoadOperation>(background, true);
  ASSERT_TRUE(RunUntilFinished({preload}));
  EXPECT_TRUE(preload->Success());
  // The record stays empty and the count at 0, since a preload takes no use that would later need
  // a release.
  EXPECT_TRUE(background.Sprites.empty());
  EXPECT_EQ(Uses("page1"), 0);
  // A later full load finds the download done.
  auto load = std::make_shared<StoryImageResourceLoadOperation>(background, false);
  ASSERT_TRUE(RunUntilFinished({load}));
  EXPECT_EQ(Downloads("page1"), 1u);
  EXPECT_EQ(Uses("page1"), 1);

  // Preloaded and released before any object was loaded: removed at once.
  StoryImageResource other = Image("page1", "Stars");
  // Gives back the single use of the full load above, so the preload that follows starts with no
  // bundle in memory.
  manager->UnloadAssetBundle(Url("page1"));
  ASSERT_FALSE(manager->IsAssetBundleLoaded(Url("page1")));
  auto again = std::make_shared<StoryImageResourceLoadOperation>(other, true);
  ASSERT_TRUE(RunUntilFinished({again}));
  // With a count of 0 there is no use to give back, and the one call still removes the entry.
  manager->UnloadAssetBundle(Url("page1"));
  EXPECT_FALSE(manager->IsAssetBundleLoaded(Url("page1")));

  // A later play of the same export opens the bundle from the device cache; a new export fetches it.
  const size_t before = Downloads("page1");
  // Manager and fetcher are both replaced, which drops everything held in memory. Only the device
  // cache can then explain a load without a download.
  engine::DestroyImmediate(&manager->Object());
  engine::DestroyImmediate(&fetcher->Object());
  MakeScene(1);
  auto cached = std::make_shared<StoryImageResourceLoadOperation>(background, false);
  ASSERT_TRUE(RunUntilFinished({cached}));
  EXPECT_TRUE(cached->Success());
  EXPECT_EQ(Downloads("page1"), before);
  fetcher->GlobalResourceVersion = 2;
  // The entry just loaded would otherwise answer the request from memory, and the new version
  // number would never be put to the test.
  manager->AssetBundleRefMap.clear();
  auto fresh = std::make_shared<StoryImageResourceLoadOperation>(background, false);
  ASSERT_TRUE(RunUntilFinished({fresh}));
  EXPECT_TRUE(fresh->Success());
  EXPECT_EQ(Downloads("page1"), before + 1);
}

TEST_F(StoryBundleLoadingTest, AFailedDownloadFailsItsWaitersOnceAndDoesNotBlockLaterRequests) {
  // Only the next matching request is answered with status 500, so the retry further down reaches
  // a working server.
  Server().FailNext(500, 1, "bundles/page1");
  StoryImageResource first = Image("page1", "Background");
  StoryImageResource second = Image("page1", "Stars");
  auto a = std::make_shared<StoryImageResourceLoadOperation>(first, false);
  auto b = std::make_shared<StoryImageResourceLoadOperation>(second, false);
  ASSERT_TRUE(RunUntilFinished({a, b}));
  EXPECT_FALSE(a->Success());
  EXPECT_FALSE(b->Success());
  // The two waiters share the one failed download. Its exception is logged once, while each
  // operation reports its own failure and its own error line: 1 exception, 2 failures, 2 errors.
  EXPECT_EQ(Downloads("page1"), 1u);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find(Url("page1") + " | Failed to load asset bundle " + Url("page1") + " with error "),
            std::string::npos);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "Failed to load asset bundle"), 1);
  // The two spaces are intended: the message puts the record's ObjectName between them, and it is
  // empty here. The sheet test sets one and gets "Failed to load Stars from".
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Failed to load  from " + Url("page1")), 2);

  // The next request downloads again and succeeds.
  auto retry = std::make_shared<StoryImageResourceLoadOperation>(first, false);
  // This works only if the failed download is not remembered as the result for that address.
  ASSERT_TRUE(RunUntilFinished({retry}));
  EXPECT_TRUE(retry->Success());
  EXPECT_EQ(Downloads("page1"), 2u);

  // Data that is not a bundle fails the same way.
  StoryImageResource garbage = Image("garbage", "Background");
  auto bad = std::make_shared<StoryImageResourceLoadOperation>(garbage, false);
  ASSERT_TRUE(RunUntilFinished({bad}));
  EXPECT_FALSE(bad->Success());
  EXPECT_NE(failures.back().find("is not a bundle"), std::string::npos);
}

// A story names local bundles by file address; only the app's own folders are read, however the address
// is written.
TEST_F(StoryBundleLoadingTest, LocalBundlesAreReadOnlyFromTheAppsFolders) {
  // The same bytes are written inside and outside the app's folders, so the location is the only
  // difference between the cases.
  const std::string bundle = ZipBytes({{"manifest.json", R"({"name": "local", "assets": [{"name": "Background", "type": "sprite", "file": "bg.png"}]})"},
                                       {"bg.png", PngBytes(8, 8)}});
  const std::filesystem::path cache = engine::Application::TemporaryCachePath();
  // A sibling of the persistent data folder, with the process id in its name so that test
  // processes running in parallel do not share it.
  const std::filesystem::path outside = std::filesystem::path(engine::Application::PersistentDataPath()).parent_path() /
                                        ("outside-" + std::to_string(::getpid()));
  std::filesystem::create_directories(outside);
  engine::Files::WriteText((cache / "local").string(), bundle);
  engine::Files::WriteText((outside / "local").string(), bundle);
  struct Case {
    std::string address;
    bool read;
  };
  // The third address begins with the cache folder's path and leaves it through "..", so comparing
  // the beginning of the text would wrongly accept it. The path has to be resolved before it is
  // judged.
  for (const Case& c : {Case{"file://" + (cache / "local").string(), true},
                        Case{"file://" + (outside / "local").string(), false},
                        Case{"file://" + (cache / ".." / outside.filename() / "local").string(), false}}) {
    StoryImageResource picture;
    picture.URL = c.address;
    picture.AssetName = "Background";
    auto operation = std::make_shared<StoryImageResourceLoadOperation>(picture, false);
    ASSERT_TRUE(RunUntilFinished({operation}));
    EXPECT_EQ(operation->Success(), c.read) << c.address;
    if (!c.read) {
      // Stops here if nothing was reported, because calling back() on an empty vector is
      // undefined.
      ASSERT_FALSE(failures.empty());
      EXPECT_NE(failures.back().find("outside the app's folders"), std::string::npos) << failures.back();
    }
  }
  std::filesystem::remove_all(outside);
}

TEST_F(StoryBundleLoadingTest, PicturesLoadAsOneSpriteACutSheetOrNamedFrames) {
  StoryImageResource slice = Image("page1", "Sheet");
  slice.IsSpritesheet = true;
  // The 512 x 256 sheet has room for 8 cells of 128 x 128, of which only the first 6 are cut.
  slice.Slice = {128, 128, 6};
  StoryImageResource empty = slice;
  empty.Slice.NumberOfImages = 0;
  StoryImageResource presliced = Image("page1", "Stars");
  presliced.IsSpritesheet = true;
  presliced.SpriteSheetType = StorySpriteSheetType::Presliced;
  // Listed in the reverse of the manifest's order, so the result shows which of the two orders
  // counts.
  presliced.InnerSpriteNames = {"b", "a"};
  StoryImageResource unknown = presliced;
  // Neither name exists in the asset, so the bundle and the asset are found but no frame is.
  unknown.InnerSpriteNames = {"x", "y"};
  // Gives the error line a name to show, which makes it distinct from messages of unnamed records.
  unknown.ObjectName = "Stars";
  std::vector<std::shared_ptr<StoryResourceLoadOperation>> operations{
      std::make_shared<StoryImageResourceLoadOperation>(slice, false),
      std::make_shared<StoryImageResourceLoadOperation>(empty, false),
      std::make_shared<StoryImageResourceLoadOperation>(presliced, false),
      std::make_shared<StoryImageResourceLoadOperation>(unknown, false)};
  ASSERT_TRUE(RunUntilFinished(operations));

  EXPECT_TRUE(operations[0]->Success());
  ASSERT_EQ(slice.Sprites.size(), 6u);
  // Cells run left to right from the top row, while rects are measured from the bottom-left. Index
  // 3 is the last cell of the top row, at x = 3 * 128 = 384 and y = 256 - 128 = 128; index 4
  // starts the bottom row at (0, 0).
  EXPECT_EQ(slice.Sprites[3]->GetRect().x, 384.0f);
  EXPECT_EQ(slice.Sprites[3]->GetRect().y, 128.0f);
  EXPECT_EQ(slice.Sprites[4]->GetRect().x, 0.0f);
  EXPECT_EQ(slice.Sprites[4]->GetRect().y, 0.0f);
  // No images: a success that leaves the record not loaded.
  EXPECT_TRUE(operations[1]->Success());
  EXPECT_FALSE(empty.IsLoaded());
  // The asset's order, not the list's.
  EXPECT_TRUE(operations[2]->Success());
  ASSERT_EQ(presliced.Sprites.size(), 2u);
  EXPECT_EQ(presliced.Sprites[0]->name, "a");
  EXPECT_EQ(presliced.Sprites[1]->name, "b");
  EXPECT_FALSE(operations[3]->Success());
  // The names that were looked for appear in list order, joined by a comma.
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "No object named x,ywas found inside asset named Stars at " + Url("page1")), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Failed to load Stars from " + Url("page1")), 1);
  // Every object load took a use, the failed one too.
  EXPECT_EQ(Uses("page1"), 4);
  // Four operations on one address still lead to a single download.
  EXPECT_EQ(Downloads("page1"), 1u);
}

TEST_F(StoryBundleLoadingTest, ACollectionFinishesWhenAllItsOperationsHaveAndListsTheLoadedResources) {
  StorySharedFontCache fonts;
  // Londrina is the only font in the cache, so the request for CoolCrayon below has to fail.
  fonts.Entries = {{StoryFontType::Londrina, "Londrina"}};
  StoryImageResource background = Image("page1", "Background");
  StoryImageResource missing = Image("page1", "NoSuchAsset");
  StoryAudioResource hello;
  hello.URL = Url("page1");
  hello.AssetName = "Hello";
  StoryResourceCollectionLoadOperation good({&background}, {&hello}, {StoryFontResource::Londrina()}, fonts, false);
  // One picture that loads, one missing asset and one missing font: two failures beside one
  // success.
  StoryResourceCollectionLoadOperation bad({&background, &missing}, {}, {{StoryFontType::CoolCrayon, {}}}, fonts, false);
  // Read before any time has passed, so the picture, the sound and the font all still count as
  // pending.
  EXPECT_EQ(good.NumPendingOperations(), 3);
  // A failure does not end a collection early; the second one also has to wait for its good
  // picture.
  ASSERT_TRUE(RunUntil([&] { return good.IsDone() && bad.IsDone(); }, 30.0f));

  EXPECT_TRUE(good.Success);
  EXPECT_EQ(good.failedResources, 0);
  ASSERT_EQ(good.LoadedResources.size(), 3u);
  // A loaded font takes a place in the list without a resource record, so code walking the list
  // has to expect null entries.
  EXPECT_EQ(good.LoadedResources[0], nullptr);  // the font, finished first
  EXPECT_FALSE(bad.Success);
  EXPECT_EQ(bad.failedResources, 2);
  // Failed operations add nothing, not even a null entry.
  EXPECT_EQ(bad.LoadedResources, std::vector<StoryResource*>{&background});
  // The missing picture reached the host; the missing font did not.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("No assets were found in asset bundle with url " + Url("page1") + " and asset name NoSuchAsset"),
            std::string::npos);
}

}  // namespace
}  // namespace vta::test
