// The four loaders driven by the navigation store through a scripted read: the story-wide resources, the
// first page, the background preload of pages 1 to the last, page loads that reuse the preloaded bundles,
// and the release of the page left once the loading screen covers it. Failed loads leave the store
// waiting and are tried again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/AssetBundle.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/games/StoryGameRegistry.h"
#include "storyplayer/loading/StoryPageLoading.h"
#include "storyplayer/loading/StoryPlayerAssetBundleManager.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/pages/StoryPageLoadingRenderer.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "tests/storyplayer/loading/StoryLoadingFixture.h"

namespace vta::test {
namespace {

using State = StoryNavigationStore::State;

// The story renderer as far as the unloader sees it: its loading screen, whose alpha the test sets. The
// renderer's object stays inactive, so it never reacts to the store itself.
struct LoadingScreen {
  explicit LoadingScreen(engine::SceneObject& holder) {
    engine::SceneObject* inactive = engine::SceneObject::Create("Story renderer");
    inactive->SetActive(false);
    renderer = inactive->AddComponent<StoryRenderer>();
    renderer->LoadingRenderer = holder.AddComponent<StoryPageLoadingRenderer>();
    renderer->LoadingRenderer->LoadingContainer = engine::SceneObject::Create("LoadingContainer");
    group = renderer->LoadingRenderer->LoadingContainer->AddComponent<engine::CanvasGroup>();
    Show(false);
  }
  void Show(bool fully) { group->alpha = fully ? 1.0f : 0.5f; }
  StoryRenderer* renderer = nullptr;
  engine::CanvasGroup* group = nullptr;
};

// A game section with one picture of its own.
class MoleSection : public IStoryGame {
 public:
  StoryImageResource Mole;
  StoryGameType GameType() const override { return StoryGameType::Whac; }
  GameParamsPtr GameParams() const override { return nullptr; }
  std::vector<StoryImageResource*> ImageResources() override { return {&Mole}; }
  std::vector<StoryAudioResource*> AudioResources() override { return {}; }
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {}; }
  StoryAction OnGameLost() const override { return {}; }
};

class StoryPageLoadingTest : public StoryLoadingFixture {
 protected:
  void SetUp() override {
    StoryLoadingFixture::SetUp();
    for (const char* name : {"ui", "p0", "p1", "p2", "p3", "p4", "shared"}) ServePicture(name, 16);
    engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>()->Object().SetTag("MainCamera");
    fonts = std::make_shared<StorySharedFontCache>();
    fonts->Entries = {{StoryFontType::Londrina, "Londrina"}};
    auto* loaders = engine::SceneObject::Create("Loaders");
    persistent = loaders->AddComponent<StoryPersistentResourcesLoader>();
    persistent->SharedFontCache = fonts;
    persistent->ResourceFetcher = fetcher;
    pageLoader = loaders->AddComponent<StoryPageLoader>();
    pageLoader->SharedFontCache = fonts;
    loaders->AddComponent<StoryPagePreloader>()->SharedFontCache = fonts;
    screen = std::make_unique<LoadingScreen>(*engine::SceneObject::Create("Loading"));
    auto* unloader = loaders->AddComponent<StoryPageUnloader>();
    unloader->StoryRenderer = screen->renderer;
    unloader->PageLoader = pageLoader;
    unloader->StoryPlayerAssetBundleManager = manager;
    Frames(1);
  }

  // Five pages, each with its own background bundle; pages 1 and 2 also show a picture of "shared".
  std::shared_ptr<Story> FivePages() {
    auto image = [this](const std::string& bundle) {
      return R"({"URL": ")" + Url(bundle) + R"(", "AssetName": "Background"})";
    };
    std::string pages;
    for (int i = 0; i < 5; ++i) {
      const std::string p = "p" + std::to_string(i);
      std::string elements = R"([{"Text": {"_String": {"Value": "Hello"}}}])";
      if (i == 1 || i == 2) elements = R"([{"BackgroundImage": )" + image("shared") + "}]";
      pages += (i ? "," : "") + std::string(R"({"Name": ")") + p + R"(", "BackgroundImage": )" + image(p) +
               R"(, "Elements": )" + elements + "}";
    }
    return std::make_shared<Story>(engine::JsonUtility::FromJson<Story>(
        R"({"ExportSettings": {"Version": 7}, "NextButton": )" + image("ui") + R"(, "Pages": [)" + pages + "]}"));
  }

  void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(std::move(action)); }
  StoryNavigationStore& Store() { return *StoryNavigationStore::Instance(); }
  bool RunUntilState(State state) { return RunUntil([&] { return Store().CurrentState == state; }, 30.0f); }
  // Until the last page's bundle has been downloaded (the preload walk's last step).
  bool RunUntilPreloaded() {
    return RunUntil(
        [&] {
          auto found = manager->AssetBundleRefMap.find(Url("p4"));
          return found != manager->AssetBundleRefMap.end() && !found->second.LoadingAssetBundle;
        },
        30.0f);
  }
  // The pages' own bundles in the order they were first asked for ("shared" goes along with page 1's).
  std::vector<std::string> DownloadOrder() {
    std::vector<std::string> names;
    for (const LoggedRequest& request : Server().RequestsTo("bundles/")) {
      const std::string name = request.path.substr(request.path.rfind('/') + 1);
      if (name != "shared" && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
  }
  // Goes to a page and lets the loading screen cover the change.
  void GoTo(int page) {
    screen->Show(false);
    Dispatch(std::make_shared<STORYPLAYER_START_LOAD_PAGE>(page));
    ASSERT_TRUE(RunUntilState(State::Page));
    Frames(2);
    screen->Show(true);
    Frames(2);
  }
  std::vector<std::string> Logged(engine::LogLevel level, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const auto& entry : ServerFixture::Logged())
      if (entry.level == level && entry.message.find(prefix) != std::string::npos)
        lines.push_back(entry.message.substr(entry.message.find(prefix) + prefix.size()));
    return lines;
  }

  std::shared_ptr<StorySharedFontCache> fonts;
  StoryPersistentResourcesLoader* persistent = nullptr;
  StoryPageLoader* pageLoader = nullptr;
  std::unique_ptr<LoadingScreen> screen;
};

TEST_F(StoryPageLoadingTest, AFivePageReadLoadsPreloadsAndReleasesEachPageItLeaves) {
  std::shared_ptr<Story> story = FivePages();
  Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 0, StoryProgress::Empty()));
  ASSERT_TRUE(RunUntilState(State::Page));
  EXPECT_EQ(fetcher->GlobalResourceVersion, 7);
  EXPECT_TRUE(story->NextButton.IsLoaded());
  EXPECT_TRUE(story->Pages[0].BackgroundImage.IsLoaded());
  ASSERT_TRUE(RunUntilPreloaded());
  // Pages 1 to 4 preloaded in order: their bundles are there, without a use.
  EXPECT_EQ(DownloadOrder(), (std::vector<std::string>{"ui", "p0", "p1", "p2", "p3", "p4"}));
  EXPECT_EQ(Uses("p3"), 0);
  EXPECT_FALSE(story->Pages[3].BackgroundImage.IsLoaded());

  // Page 0 -> 1: page 0's bundle goes only once the loading screen covers the change.
  screen->Show(false);
  Dispatch(std::make_shared<STORYPLAYER_START_LOAD_PAGE>(1));
  ASSERT_TRUE(RunUntilState(State::Page));
  Frames(3);
  EXPECT_EQ(Uses("p0"), 1);
  screen->Show(true);
  Frames(2);
  EXPECT_EQ(Uses("p0"), -1);
  EXPECT_FALSE(story->Pages[0].BackgroundImage.IsLoaded());
  EXPECT_EQ(Uses("shared"), 1);

  // Page 1 -> 2, both showing "shared": its uses go 2 -> 1 and page 1's picture of it stays loaded.
  GoTo(2);
  EXPECT_EQ(Uses("shared"), 1);
  EXPECT_TRUE(story->Pages[1].Elements[0].BackgroundImage.IsLoaded());
  EXPECT_FALSE(story->Pages[1].BackgroundImage.IsLoaded());
  EXPECT_EQ(Uses("p1"), -1);
  GoTo(3);
  EXPECT_EQ(Uses("shared"), -1);
  EXPECT_FALSE(story->Pages[2].Elements[0].BackgroundImage.IsLoaded());
  GoTo(4);
  // Reloading the page shown takes its uses before the old ones go: nothing is downloaded again.
  GoTo(4);
  EXPECT_EQ(Uses("p4"), 1);
  EXPECT_TRUE(story->Pages[4].BackgroundImage.IsLoaded());

  // Story-wide resources are never released; every bundle was downloaded once.
  EXPECT_EQ(Uses("ui"), 1);
  for (const char* name : {"ui", "p0", "p1", "p2", "p3", "p4", "shared"}) EXPECT_EQ(Downloads(name), 1u) << name;
  EXPECT_EQ(Store().VisitedPagesBreadcrumb, (std::vector<int>{1, 2, 3, 4, 4}));
  EXPECT_TRUE(failures.empty());
}

TEST_F(StoryPageLoadingTest, AStoryStartedAtPageThreeLoadsItFirstAndStillPreloadsFromPageOne) {
  Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(FivePages(), 3, StoryProgress::Empty()));
  ASSERT_TRUE(RunUntilState(State::Page));
  ASSERT_TRUE(RunUntilPreloaded());
  EXPECT_EQ(Logged(engine::LogLevel::Info, "Loading page "), std::vector<std::string>{"p3"});
  EXPECT_EQ(DownloadOrder(), (std::vector<std::string>{"ui", "p3", "p1", "p2", "p4"}));
  EXPECT_EQ(Downloads("p0"), 0u);
}

TEST_F(StoryPageLoadingTest, FailedLoadsKeepTheStoreWaitingAndAreTriedAgain) {
  // The story-wide bundle fails once: logged, the store waits, and the next refresh loads it again.
  Server().FailNext(500, 1, "bundles/ui");
  std::shared_ptr<Story> story = FivePages();
  Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 0, StoryProgress::Empty()));
  ASSERT_TRUE(RunUntil([&] { return CountLogged(engine::LogLevel::Error, "Failed to load required resources") == 1; }, 30.0f));
  Frames(5);
  EXPECT_EQ(Store().CurrentState, State::WaitingForRequiredResourcesToLoad);
  Store().EmitChanges();
  ASSERT_TRUE(RunUntilState(State::Page));
  EXPECT_EQ(Downloads("ui"), 2u);

  // Page 2's bundle fails while preloading and once more when the page is entered: the walk goes on, the
  // store stays loading, and its next refresh downloads the bundle again.
  Server().FailNext(500, 2, "bundles/p2");
  ASSERT_TRUE(RunUntilPreloaded());
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Failed to preload page p2"), 1);
  Dispatch(std::make_shared<STORYPLAYER_START_LOAD_PAGE>(2));
  ASSERT_TRUE(RunUntil([&] { return CountLogged(engine::LogLevel::Error, "Failed to load page p2") == 1; }, 30.0f));
  Frames(5);
  EXPECT_EQ(Store().CurrentState, State::Loading);
  Store().EmitChanges();
  ASSERT_TRUE(RunUntilState(State::Page));
  EXPECT_TRUE(story->Pages[2].BackgroundImage.IsLoaded());
  EXPECT_EQ(Downloads("p2"), 3u);

  fonts->Entries.clear();
  Dispatch(std::make_shared<STORYPLAYER_START_LOAD_PAGE>(3));
  ASSERT_TRUE(RunUntil([&] { return CountLogged(engine::LogLevel::Error, "Failed to load page p3") == 1; }, 30.0f));
  EXPECT_EQ(Store().CurrentState, State::Loading);
  fonts->Entries = {{StoryFontType::Londrina, "Londrina"}};
  Store().EmitChanges();
  ASSERT_TRUE(RunUntilState(State::Page));
  // The bundle failures reached the host (ui once, p2 twice); the font never does.
  EXPECT_EQ(failures.size(), 3u);
}

TEST_F(StoryPageLoadingTest, WithDebugOnAPageWithAnEmptySheetLogsItAndStillOpens) {
  std::shared_ptr<Story> story = FivePages();
  story->ExportSettings.Debug = true;
  story->Pages[0].BackgroundImage.IsSpritesheet = true;
  story->Pages[0].BackgroundImage.AssetName = "Background";
  Serve("sheet", ZipBytes({{"manifest.json", R"({"name": "sheet", "assets": [{"name": "Background", "type": "texture", "file": "bg.png"}]})"},
                           {"bg.png", PngBytes(16, 8)}}));
  story->Pages[0].BackgroundImage.URL = Url("sheet");
  Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 0, StoryProgress::Empty()));
  ASSERT_TRUE(RunUntilState(State::Page));
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Resource was marked as not loaded Image"), 1);
}

TEST_F(StoryPageLoadingTest, AGamePageLoadsItsSectionsResourcesWithThePage) {
  StoryGameRegistry::Register(StoryGameType::Whac, "Templates/Mole", [](const engine::JsonNode& json) {
    auto section = std::make_unique<MoleSection>();
    engine::json::Read(json["Mole"], section->Mole);
    return section;
  });
  ServePicture("mole", 24);
  std::shared_ptr<Story> story = FivePages();
  StoryPage& game = story->Pages[4];
  game.Type = StoryPageKind::Game;
  game.GameType = StoryGameKind::Whac;
  game.WhacGame.ReadJson(engine::JsonNode::Parse(R"({"Mole": {"URL": ")" + Url("mole") + R"(", "AssetName": "Background"}})"));
  Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 4, StoryProgress::Empty()));
  ASSERT_TRUE(RunUntilState(State::Page));
  ASSERT_NE(pageLoader->currentOperation, nullptr);
  auto* section = dynamic_cast<MoleSection*>(story->Pages[4].GameRecord());
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(section->Mole.IsLoaded());
  EXPECT_EQ(section->Mole.MainSprite()->GetRect().width, 24.0f);
  EXPECT_EQ(Uses("mole"), 1);
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

// What the opened bundles of the manager hold inflated.
size_t HeldBytes(const StoryPlayerAssetBundleManager& manager) {
  size_t held = 0;
  for (const auto& [url, entry] : manager.AssetBundleRefMap) {
    if (!entry.AssetBundle) continue;
    for (const std::string& name : entry.AssetBundle->GetAllAssetNames())
      if (const engine::BundleAsset* asset = entry.AssetBundle->Find(name); asset && asset->Data)
        held += asset->Data->size();
  }
  return held;
}

// Preloading a story of archive pages keeps each page's archive on the device, not inflated in memory:
// with the first page shown and every other page preloaded, less than two pages' worth is held.
TEST_F(StoryPageLoadingTest, PreloadingArchivePagesHoldsLessThanTwoPagesInMemory) {
  constexpr size_t kPageBytes = 1u << 20;
  std::string pages;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "big" + std::to_string(i);
    std::string sound = WavBytes(static_cast<int>(kPageBytes / 2));
    Serve(name, ZipBytes({{"manifest.json", R"({"name": ")" + name + R"(", "assets": [)"
                                                R"({"name": "Background", "type": "sprite", "file": "bg.png"},)"
                                                R"({"name": "Voice", "type": "audio", "file": "voice.wav"}]})"},
                          {"bg.png", PngBytes(16, 8)},
                          {"voice.wav", sound}}));
    pages += (i ? "," : "") + std::string(R"({"BackgroundImage": {"URL": ")") + Url(name) +
             R"(", "AssetName": "Background"}, "BackgroundMusic": {"URL": ")" + Url(name) +
             R"(", "AssetName": "Voice"}})";
  }
  auto story = std::make_shared<Story>(ReadStoryDocument(R"({"Pages": [)" + pages + "]}"));
  Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 0, StoryProgress::Empty()));
  ASSERT_TRUE(RunUntilState(State::Page));
  ASSERT_TRUE(RunUntil(
      [&] {
        auto found = manager->AssetBundleRefMap.find(Url("big11"));
        return found != manager->AssetBundleRefMap.end() && !found->second.LoadingAssetBundle;
      },
      30.0f));
  EXPECT_GE(HeldBytes(*manager), kPageBytes) << "the page shown is held";
  EXPECT_LT(HeldBytes(*manager), 2 * kPageBytes);
  // A preloaded page opens from the device's copy: no second download.
  GoTo(5);
  EXPECT_TRUE(story->Pages[5].BackgroundMusic.IsLoaded());
  EXPECT_EQ(Server().RequestsTo("bundles/big5").size(), 1u);
}

}  // namespace
}  // namespace vta::test
