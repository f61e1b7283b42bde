// The story module's host side against a local server: the story document comes through the resource cache,
// the story player gets the first page, base address, language and saved progress, and the progress is
// written to "story_player_db.json" when the reader leaves.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/manager/AppServiceManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "content/manager/ContentTemplates.h"
#include "content/cache/CacheManager.h"
#include "content/storyplayer/StoryPlayerDatabase.h"
#include "appbase/model/StoryPlayerParams.h"
#include "content/storyplayer/StoryPlayerScene.h"
#include "content/storyplayer/StoryPlayerVontrelContentRenderer.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "appbase/localization/Locale.h"
#include "services/accounts/User.h"
#include "shell/navigation/AppNavigationStore.h"
#include "storygames/StoryGamesRegistration.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/player/StoryPlayerContentRenderer.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/pages/StoryPageLoadingRenderer.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "tests/content/AlwaysAvailableDescriptor.h"
#include "tests/shell/navigation/NavigationFixture.h"
#include "tests/support/server/ServerFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using Bridge = StoryPlayerVontrelContentRenderer;
using NavState = StoryNavigationStore::State;

// Twelve pages and version 23 come back in the checks of the first test. The name differs on
// purpose from the title passed when opening, so the test can tell which of the two the player
// shows.
constexpr const char* kMoonDocument =
    R"({"Name":"moon-export","ExportSettings":{"Version":23,"Debug":true},"Pages":[{},{},{},{},{},{},{},{},{},{},{},{}]})";

// Runs the module against the local server with a guest signed in. The recorder collects the
// dispatched actions, by which the tests see the module close or the play room open.
class StoryPlayerBridgeTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    User::SetCurrent(User::CreateGuest());
    // The dispatcher is shared by the whole process and keeps a pointer to this member, so
    // TearDown has to unregister it before the fixture is destroyed.
    VTDispatcher::Instance().RegisterStore(&recorder);
    RegisterContentTemplates(Eng().Templates());
    RegisterContentScenes(Eng().Scenes());
    manager = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
    // The play room is kept apart from the content database. It is what opens when a story cannot
    // be had.
    manager->m_PlayRoomInfo = AlwaysAvailableDescriptor(0, ContentType::PlayRoom, "PlayRoomScene");
    manager->m_ContentDB.m_Database = {AlwaysAvailableDescriptor(5, ContentType::StoryPlayer, "StoryPlayerScene")};
    manager->StartManager();
    Frames(1);
    Serve("stories/moon/story.json", {200, kMoonDocument, {}});
    Serve("stories/sea/story.json", {200, R"({"Name":"sea","Pages":[{},{},{}]})", {}});
  }
  // Undoes what was set on process-wide objects, so that no later test meets this recorder,
  // permission asker or user.
  void TearDown() override {
    VTDispatcher::Instance().UnregisterStore(&recorder);
    AppServiceManager::SetPermissionAsker({});
    User::SetCurrent(nullptr);
    ServerFixture::TearDown();
  }


  // The handler keeps its own copies of path and reply, as it runs long after this call returns.
  // Each request adds one to the count for its path.
  void Serve(const std::string& path, Reply reply) {
    Server().Route("GET", path, Credential::None, [this, path, reply](const LoggedRequest&) {
      ++fetches[path];
      return reply;
    });
  }
  std::string Url(const std::string& path) const {
    // Server() is not const, hence the cast; the address is only read.
    return const_cast<StoryPlayerBridgeTest*>(this)->Server().BaseUrl() + AppServerDouble::ApiRoot + path;
  }

  // Opens the story module with the payload, as the navigation store would, and loads its scene.
  void OpenWith(std::any payload) {
    // Opening dispatches a VTOpenContent that the recorder catches. Its content is then made the
    // active one before the scene is loaded, the order in which the navigation store would do it.
    // A failing ASSERT in here ends only this helper, not the calling test.
    ContentManager::OpenContent(ContentType::StoryPlayer, "", "", "", std::move(payload));
    auto opens = recorder.Of<VTOpenContent>();
    ASSERT_FALSE(opens.empty());
    AppNavigationStore::Instance().ActiveContent = opens.back()->Content;
    // Drops the opening action itself, so that later counts of opens and closes start from zero.
    recorder.Clear();
    Eng().SceneLoader().LoadScene("StoryPlayerScene", engine::LoadSceneMode::Additive);
  }
  void OpenStory(const std::string& path, const std::string& id, int page, const std::string& title) {
    OpenWith(std::make_shared<StoryPlayerParams>(StoryPlayerParams{Url(path), id, page, title}));
  }
  // The existence check comes first because the store may not be there in the first frames. Any
  // state other than WaitingForStory ends the wait, so a true result does not promise that a page
  // has finished loading.
  bool RunUntilRendered() {
    return RunUntil([] {
      return StoryNavigationStore::InstanceExists() &&
             StoryNavigationStore::Instance()->CurrentState != NavState::WaitingForStory;
    });
  }
  // Acts as the reader: the given pages become the whole progress, replacing what was there, and
  // the state then turns to Exit. Progress is set first because the exit is what triggers the
  // save. The two frames let the host side notice it.
  void Leave(std::vector<int> pages) {
    StoryProgress progress = StoryProgress::Empty();
    for (int p : pages) progress.MilestonesReached->push_back({p});
    StoryNavigationStore::Instance()->CurrentProgress = progress;
    StoryNavigationStore::Instance()->CurrentState = NavState::Exit;
    Frames(2);
  }

  static StoryPlayerContentRenderer* Player() { return engine::FindObjectOfType<StoryPlayerContentRenderer>(); }
  static Bridge* HostSide() { return engine::FindObjectOfType<Bridge>(); }
  // A file that does not exist reads as an empty string, the same as an empty file.
  static std::string SavedFile() { return engine::Files::ReadText(StoryPlayerDatabase::FilePath()).value_or(""); }
  size_t Closes() const { return recorder.Of<VTOpenPreviousContent>().size(); }
  // Counts only opens whose content is the play room; an action without content is passed over.
  size_t PlayRoomOpens() const {
    size_t n = 0;
    for (auto& open : recorder.Of<VTOpenContent>())
      if (open->Content && open->Content->ContentType == ContentType::PlayRoom) ++n;
    return n;
  }

  ActionRecorder recorder;
  ContentManager* manager = nullptr;
  // Requests per served path. An empty map means that none of the served stories was asked for.
  std::map<std::string, int> fetches;
};

// Follows one reading from opening to leaving: what the player is handed, that nothing is written
// while reading, and that leaving writes the file and closes once.
TEST_F(StoryPlayerBridgeTest, AFirstReadingStartsEmptyAndItsProgressIsSavedWhenTheReaderLeaves) {
  // The locale is set before opening, because the player's language is taken from the user's
  // locale when the story is handed over.
  User::Current()->SetLocale(Locale("fr-FR"));
  // The query is there to show that the base address loses it along with the file name:
  // "stories/moon/story.json?v=4" becomes "stories/moon".
  OpenStory("stories/moon/story.json?v=4", "42", 2, "The Moon");
  ASSERT_TRUE(RunUntilRendered());

  StoryPlayerContentRenderer* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->StoryInitialPageIndex, 2);
  EXPECT_EQ(player->StoryBaseURL, Url("stories/moon"));
  ASSERT_NE(player->CurrentStory(), nullptr);
  // The title from the parameters wins over the document's own "moon-export".
  EXPECT_EQ(player->CurrentStory()->Name, "The Moon");
  EXPECT_EQ(player->CurrentStory()->NumberOfPages(), 12);
  EXPECT_EQ(player->PlayContext().Language, StoryLanguage::French);
  EXPECT_EQ(&StoryPlayContext::Current(), &player->PlayContext());
  // An ordinary story puts the scene's default delegate in every slot.
  EXPECT_EQ(player->PlayContext().NavigationDelegate.get(), player->DefaultDelegate.get());
  EXPECT_EQ(player->PlayContext().PageLoaderDelegate.get(), player->DefaultDelegate.get());
  // The log line joins the title from the parameters with the version from the document's export
  // settings.
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "[StoryPlayer v2.0.4 -> rendering The Moon v23]"), 1);
  ASSERT_NE(StoryPlayerLogger::Current(), nullptr);
  EXPECT_EQ(StoryPlayerLogger::Current()->MinimumLevel, LogLevel::Debug);

  // The player got the first page and an empty (not missing) milestone list.
  EXPECT_EQ(StoryNavigationStore::Instance()->CurrentPageIndex, 2);
  EXPECT_EQ(StoryNavigationStore::Instance()->CurrentProgress, StoryProgress::Empty());
  // Opening and showing a story does not create the file; the first save does.
  EXPECT_FALSE(engine::Files::Exists(StoryPlayerDatabase::FilePath()));
  EXPECT_TRUE(HostSide()->IsWatchingExit());
  EXPECT_EQ(Closes(), 0u);

  Leave({0, 1, 3});
  // The map is written as two parallel arrays, so the first entry of values belongs to the first
  // key. The three pages passed to Leave become three milestones in the same order.
  EXPECT_EQ(SavedFile(),
            R"({"storyProgressMap":{"keys":["42"],"values":[{"MilestonesReached":[{"PageIndex":0},{"PageIndex":1},{"PageIndex":3}]}]}})");
  EXPECT_EQ(Closes(), 1u);
  EXPECT_FALSE(HostSide()->IsWatchingExit());

  // Leaving once more (the back button after the exit) closes nothing further.
  HostSide()->UserFinishedStory();
  Frames(2);
  EXPECT_EQ(Closes(), 1u);
}

// Progress is looked up by story id: the file holds page 4 for story 7, and that is what the
// player starts with.
TEST_F(StoryPlayerBridgeTest, TwoStoriesKeepTheirOwnProgressInTheOneFile) {
  // A file left by an earlier run is read at first use.
  engine::Files::WriteText(StoryPlayerDatabase::FilePath(),
                           R"({"storyProgressMap":{"keys":["7"],"values":[{"MilestonesReached":[{"PageIndex":4}]}]}})");
  OpenStory("stories/sea/story.json", "7", 0, "The Sea");
  ASSERT_TRUE(RunUntilRendered());
  StoryProgress expected = StoryProgress::Empty();
  expected.MilestonesReached->push_back({4});
  EXPECT_EQ(StoryNavigationStore::Instance()->CurrentProgress, expected);

  // Another story saved beside it rewrites the whole file with both.
  StoryProgress other = StoryProgress::Empty();
  other.MilestonesReached->push_back({9});
  // Story 8 is saved while 7 is still open, so the save on leaving has to keep an entry that the
  // open story knows nothing about.
  StoryPlayerDatabase::Instance().SaveStoryProgress("8", other);
  // Leave replaces the progress instead of adding to it, so page 4 is named again next to the new
  // page 5.
  Leave({4, 5});

  // Parsed instead of compared as text, so the order of the two stories in the file does not
  // matter.
  StoryPlayerDatabaseContent onDisk = engine::JsonUtility::FromJson<StoryPlayerDatabaseContent>(SavedFile());
  ASSERT_EQ(onDisk.storyProgressMap.size(), 2u);
  EXPECT_EQ(onDisk.storyProgressMap.at("7").MilestonesReached, (std::vector<StoryMilestone>{{4}, {5}}));
  EXPECT_EQ(onDisk.storyProgressMap.at("8").MilestonesReached, (std::vector<StoryMilestone>{{9}}));
  // An id never saved reads with its list missing.
  EXPECT_FALSE(StoryPlayerDatabase::Instance().LoadStoryProgress("99").MilestonesReached.has_value());
}

// The write is made to fail at the rename, the step that would put the new text in place of the
// old. The earlier file must survive whole, one error is logged, and the module closes as usual.
TEST_F(StoryPlayerBridgeTest, AProgressThatCannotBeWrittenKeepsTheEarlierFileAndStillCloses) {
  const std::string earlier =
      R"({"storyProgressMap":{"keys":["7"],"values":[{"MilestonesReached":[{"PageIndex":1}]}]}})";
  engine::Files::WriteText(StoryPlayerDatabase::FilePath(), earlier);
  OpenStory("stories/sea/story.json", "7", 0, "The Sea");
  ASSERT_TRUE(RunUntilRendered());

  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Rename);
  Leave({1, 2});
  // The failure setting is global and stays on until cleared, so it is switched off before
  // anything else writes.
  engine::Files::FailAtomicWritesAt(std::nullopt);
  EXPECT_EQ(SavedFile(), earlier);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "The progress of story 7 could not be saved"), 1);
  EXPECT_EQ(Closes(), 1u);
}

// The file is sound here and only the reading fails, unlike the broken file further down. Saving
// now would write story 8 alone and lose the progress of 7, so the store must leave the file
// untouched for the rest of the run.
TEST_F(StoryPlayerBridgeTest, AProgressFileThatCannotBeReadIsNotSavedOverInThatRun) {
  const std::string earlier =
      R"({"storyProgressMap":{"keys":["7"],"values":[{"MilestonesReached":[{"PageIndex":1}]}]}})";
  engine::Files::WriteText(StoryPlayerDatabase::FilePath(), earlier);
  // Set before the story opens, because the store reads its file at first use and that is the read
  // that has to fail.
  engine::Files::FailNextReadsOf(StoryPlayerDatabase::FilePath());
  OpenStory("stories/sea/story.json", "8", 0, "The Sea");
  ASSERT_TRUE(RunUntilRendered());
  Leave({1, 2});
  EXPECT_EQ(SavedFile(), earlier);
  // A failed read says nothing bad about the content, so no copy is put aside.
  EXPECT_EQ(UnreadCopyOf(StoryPlayerDatabase::FilePath()), "<none>");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, StoryPlayerDatabase::FileName), 1) << "told once, not at each save";
  EXPECT_EQ(Closes(), 1u);
}

// Three ways to fail, a 404, a cut-off document and an oversized one, must all end alike: the play
// room opens once, no story is set, the exit is not watched and no progress file appears.
TEST_F(StoryPlayerBridgeTest, AStoryThatCannotBeHadOpensThePlayRoomAndSavesNothing) {
  Serve("stories/gone/story.json", {404, "not here", {}});
  Serve("stories/broken/story.json", {200, "{\"Name\": \"half", {}});
  // A document far beyond the player's limits is refused before it is built.
  std::string huge = R"({"Pages":[{})";
  // Starts at 1 because the first page is already in the literal, which gives 200000 pages in all.
  for (int i = 1; i < 200000; ++i) huge += ",{}";
  Serve("stories/huge/story.json", {200, huge + "]}", {}});
  for (const char* path : {"stories/gone/story.json", "stories/broken/story.json", "stories/huge/story.json"}) {
    SCOPED_TRACE(path);
    OpenStory(path, "5", 0, "Lost");
    // The wait is on the play room and not on RunUntilRendered, since the state stays at
    // WaitingForStory when no story arrives.
    ASSERT_TRUE(RunUntil([&] { return PlayRoomOpens() > 0; }));
    EXPECT_EQ(PlayRoomOpens(), 1u);
    EXPECT_EQ(Player()->CurrentStory(), nullptr);
    EXPECT_FALSE(HostSide()->IsWatchingExit());
    EXPECT_EQ(StoryNavigationStore::Instance()->CurrentState, NavState::WaitingForStory);
    EXPECT_FALSE(engine::Files::Exists(StoryPlayerDatabase::FilePath()));
    // Each address gets a newly loaded scene, so nothing of one failure can carry over into the
    // next round.
    Eng().SceneLoader().UnloadScene("StoryPlayerScene");
    Frames(1);
  }
}

// Without an address there is nothing to ask for, so the module stays idle. Unlike a document that
// fails to load, this does not open the play room either.
TEST_F(StoryPlayerBridgeTest, PayloadsWithoutAStoryLoadNothing) {
  struct Case {
    const char* name;
    std::any payload;
  };
  const std::vector<Case> cases = {
      {"other payload", std::string("not story parameters")},
      {"empty address", StoryPlayerParams{"", "3", 0, "No Address"}},
      {"no payload", std::any()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWith(c.payload);
    // A few frames give a mistaken load or a play room opening time to show itself.
    Frames(5);
    EXPECT_EQ(Player()->CurrentStory(), nullptr);
    EXPECT_EQ(PlayRoomOpens(), 0u);
    EXPECT_FALSE(HostSide()->IsWatchingExit());
    // Parameters are kept whenever the payload has the right type, even with an empty address.
    // Here they come as a plain value, while OpenStory passes them in a shared pointer.
    EXPECT_EQ(HostSide()->m_Params.has_value(), std::string(c.name) == "empty address");
    Eng().SceneLoader().UnloadScene("StoryPlayerScene");
    Frames(1);
  }
  EXPECT_TRUE(fetches.empty());
}

// Of the three events raised, only the AR request may ask for a permission, and its being granted
// must dispatch no action and close nothing.
TEST_F(StoryPlayerBridgeTest, ARequestFromTheStoryAsksForTheCameraAndConsentChangesNothing) {
  std::vector<VTExternal::RequestPermissionType> asked;
  // Answers yes at once, inside the call, so the consent has already been handed back when
  // RaiseOpenAr returns.
  AppServiceManager::SetPermissionAsker([&](VTExternal::RequestPermissionType type, std::function<void(bool)> answer) {
    asked.push_back(type);
    answer(true);
  });
  OpenStory("stories/sea/story.json", "7", 0, "The Sea");
  ASSERT_TRUE(RunUntilRendered());
  // Clears what loading the story dispatched, so the empty list checked below covers only the
  // three events.
  recorder.Clear();
  Player()->PlayContext().EventHandler->RaiseOpenAr();
  Player()->PlayContext().EventHandler->RaisePageStartedLoading(1);
  Player()->PlayContext().EventHandler->RaiseResourceFailedToLoad("x.png", "404");
  // Waits well beyond the frames that other tests need, so that a delayed reaction to the consent
  // would be caught too.
  Frames(40);
  EXPECT_EQ(asked, (std::vector<VTExternal::RequestPermissionType>{VTExternal::RequestPermissionType::Camera}));
  EXPECT_TRUE(recorder.actions.empty());
  EXPECT_EQ(Closes(), 0u);
}

// Only the language part counts and its letter case does not: "PT-br" and "pt-PT" both give
// Brazilian Portuguese, and "ro" works without a region. An unknown or empty code falls back to
// English.
TEST(StoryLanguageMap, LanguageCodesOfTheLocale) {
  struct Case {
    const char* locale;
    StoryLanguage expected;
  };
  for (const Case& c : std::vector<Case>{{"EN-us", StoryLanguage::English},
                                         {"xx-XX", StoryLanguage::English},
                                         {"PT-br", StoryLanguage::BrazilianPortuguese},
                                         {"pt-PT", StoryLanguage::BrazilianPortuguese},
                                         {"he-IL", StoryLanguage::Hebrew},
                                         {"zh-CN", StoryLanguage::ChineseSimplified},
                                         {"Uk-UA", StoryLanguage::Ukrainian},
                                         {"ro", StoryLanguage::Romanian},
                                         {"", StoryLanguage::English}}) {
    EXPECT_EQ(Bridge::GetStoryLanguageFromLocale(Locale(std::string(c.locale))), c.expected) << c.locale;
  }
}

TEST(StoryBaseAddress, LastSegmentAndItsSlashRemoved) {
  struct Case {
    const char* address;
    const char* base;
  };
  for (const Case& c : std::vector<Case>{
           {"http://cdn.test/books/moon/story.json", "http://cdn.test/books/moon"},
           {"HTTPS://CDN.Test/Books/Moon/story.json?t=5#p2", "https://cdn.test/Books/Moon"},
           {"http://cdn.test/books/moon/", "http://cdn.test/books"},
           {"http://cdn.test/story.json", "http://cdn.test"},
           {"http://cdn.test", "http://cdn.test"},
           {"file:///data/stories/sea/story.json", "file:///data/stories/sea"},
           {"/data/stories/sea/story.json", "file:///data/stories/sea"},
       }) {
    EXPECT_EQ(Bridge::GetParentUriString(c.address), c.base) << c.address;
  }
}

// The database and scene tests need only the engine, so they do without the server, the user and
// the content manager.
class StoryPlayerDatabaseTest : public EngineFixture {};
using StorySceneTest = StoryPlayerDatabaseTest;

// A file that can be read but not parsed is moved out of the way, after which the store works
// normally. That is the difference from a failed read, which blocks saving.
TEST_F(StoryPlayerDatabaseTest, AnUnreadableFileIsKeptAsideAndTheStoresStartEmpty) {
  const std::string path = StoryPlayerDatabase::FilePath();
  // The JSON breaks off inside the keys array.
  engine::Files::WriteText(path, "{\"storyProgressMap\": {\"keys\": [\"1\"");
  // Asking for the content is what makes the store read the file, so the error and the copy exist
  // only from here on.
  EXPECT_TRUE(StoryPlayerDatabase::Instance().Content().storyProgressMap.empty());
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "story_player_db.json"), 1);

  std::vector<std::string> aside;
  // The copy is found by the fixed part of its name; what follows the dash is left open.
  for (const std::string& name : engine::Files::List(engine::Files::Directory(path)))
    if (name.find("story_player_db.json.corrupt-") != std::string::npos) aside.push_back(name);
  ASSERT_EQ(aside.size(), 1u);

  // Saving goes to the original path again. A present but empty milestone list is written as [],
  // not left out.
  StoryPlayerDatabase::Instance().SaveStoryProgress("1", StoryProgress::Empty());
  EXPECT_EQ(engine::Files::ReadText(path).value_or(""),
            R"({"storyProgressMap":{"keys":["1"],"values":[{"MilestonesReached":[]}]}})");
}

// Loads the sample from the app's own files instead of the server and visits each page through the
// dispatcher, without tapping. Each resource of each page must be loaded by the time its page is
// shown.
TEST_F(StoryPlayerBridgeTest, TheShippedSampleStoryOpensAndEveryPageLoadsFromItsBundles) {
  // With the app's games, so a game page's own pictures and sounds load with it too.
  RegisterStoryGames(Eng().Scenes(), Eng().Templates());
  const std::string address =
      "file://" + engine::Application::StreamingAssetsPath() + "/Stories/LittleMoon/story.json";
  std::vector<std::string> failures;
  OpenWith(std::make_shared<StoryPlayerParams>(StoryPlayerParams{address, "sample", 0, "The Little Moon"}));
  // The bundles come from disk, so the wait gets a longer limit than the default, and it ends only
  // at the Page state, when the first page is ready.
  ASSERT_TRUE(RunUntil([] {
    return StoryNavigationStore::InstanceExists() && StoryNavigationStore::Instance()->CurrentState == NavState::Page;
  }, 30.0f));
  StoryNavigationStore& store = *StoryNavigationStore::Instance();
  // Every page of the story, whatever their number.
  const int pages = store.CurrentStory->NumberOfPages();
  ASSERT_GE(pages, 7);
  // The handler is put in once page 0 is up, so the list covers the pages after it. For page 0 the
  // loaded flags and the error counts at the end do that work.
  StoryPlayContext::Current().EventHandler->OnResourceFailedToLoad = [&](const std::string& url, const std::string&) {
    failures.push_back(url);
  };
  EXPECT_TRUE(store.CurrentStory->NextButton.IsLoaded());
  EXPECT_TRUE(store.CurrentStory->ButtonClickSound.IsLoaded());
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page);
    // Opening the story has already loaded page 0, so only the later pages are requested.
    if (page > 0) {
      StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_START_LOAD_PAGE>(page));
      ASSERT_TRUE(RunUntil([&] { return store.CurrentState == NavState::Page; }, 30.0f));
    }
    StoryPage& shown = store.CurrentStory->Pages[static_cast<size_t>(page)];
    for (StoryResource* resource : StoryPageUtils::GetAllResources(shown)) EXPECT_TRUE(resource->IsLoaded());
  }
  // One background image may carry several sprites: the second element of the second page has
  // three.
  EXPECT_EQ(store.CurrentStory->Pages[1].Elements[1].BackgroundImage.Sprites.size(), 3u);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception), 0);
}

// Walks the sample as a reader would, tapping Next on each page and Close on the last. This also
// covers the buttons and the loading screen, which the test before goes around.
TEST_F(StoryPlayerBridgeTest, TheSampleStoryReadsPageByPageDrivenByTaps) {
  EnsureEventSystem();
  const std::string address =
      "file://" + engine::Application::StreamingAssetsPath() + "/Stories/LittleMoon/story.json";
  OpenWith(std::make_shared<StoryPlayerParams>(StoryPlayerParams{address, "sample", 0, "The Little Moon"}));
  StoryRenderer* renderer = nullptr;
  // Looks the renderer up anew at each try and leaves it in the outer variable, which tapButton
  // and the loop then use. The right page, the Page state and a hidden loading container must all
  // hold, because a tap made too early would land on the loading screen.
  const auto pageShown = [&](int page) {
    return RunUntil([&] {
      renderer = engine::FindObjectOfType<StoryRenderer>();
      StoryPageRenderer* shown = renderer ? renderer->CurrentPageRenderer() : nullptr;
      return shown && shown->Page && shown->Page->Index == page &&
             StoryNavigationStore::Instance()->CurrentState == NavState::Page &&
             !renderer->LoadingRenderer->LoadingContainer->ActiveSelf();
    }, 30.0f);
  };
  // Taps the first navigation button with the wanted action and returns. If there is none, FAIL
  // marks the test as failed but leaves only this lambda.
  const auto tapButton = [&](StoryActionType type) {
    for (StoryElementRenderer* button : renderer->CurrentPageRenderer()->NavigationRenderers())
      if (button->Element.OnTapAction.Type == type) return Tap(button->GetTransform().Path());
    FAIL() << "no button " << vta::ToString(type);
  };
  // Needed before the page count is read, since the story is in the store only after loading.
  ASSERT_TRUE(pageShown(0));
  const int pages = StoryNavigationStore::Instance()->CurrentStory->NumberOfPages();
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page);
    // The page is shown and the loading screen has faded away (it takes no taps any more).
    ASSERT_TRUE(pageShown(page));
    // Taken again for each page, as the current page renderer changes with the page.
    StoryPageRenderer& shown = *renderer->CurrentPageRenderer();
    const StoryPage& document = *shown.Page;
    // Each element of the document has exactly one renderer. The navigation buttons are listed
    // apart and do not count here.
    EXPECT_EQ(shown.ElementRenderers().size(), document.Elements.size());
    // Every picture of the page is drawn from its loaded bundle.
    for (StoryElementRenderer* element : shown.ElementRenderers())
      if (!element->Element.BackgroundImage.IsEmpty()) {
        EXPECT_TRUE(element->Element.BackgroundImage.IsLoaded());
      }
    // The last page gets no tap, so the loop ends with it still on show for the checks below.
    if (page < pages - 1) tapButton(StoryActionType::GoToNextPage);
  }
  // The last page has no Next button; Close leaves the story.
  for (StoryElementRenderer* button : renderer->CurrentPageRenderer()->NavigationRenderers())
    EXPECT_NE(button->Element.OnTapAction.Type, StoryActionType::GoToNextPage);
  tapButton(StoryActionType::ExitStory);
  EXPECT_TRUE(RunUntil([] { return StoryNavigationStore::Instance()->CurrentState == NavState::Exit; }, 5.0f));
}

// Counts how often its object is switched off and on.
struct ActivationCounter : engine::Component {
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// The root must be switched off and on again when the scene component wakes, so that its
// components start afresh. The counter sits on the root to see that happen.
TEST_F(StorySceneTest, TheFixedRootIsRestartedWhenTheSceneWakes) {
  ActivationCounter* counter = nullptr;
  {
    // The root is assigned to the scene component only after AddComponent, so waking has to wait
    // until this scope closes. The checks therefore stand outside the braces.
    engine::Engine::BuildScope scope(Eng().SceneLoader().GetActiveScene());
    engine::SceneObject* sceneObject = engine::SceneObject::Create("Scene");
    engine::SceneObject* root = engine::SceneObject::Create("Root", &sceneObject->GetTransform());
    counter = root->AddComponent<ActivationCounter>();
    sceneObject->AddComponent<StoryPlayerScene>()->NonCustomizableStoryRoot = root;
  }
  EXPECT_TRUE(counter->Object().ActiveSelf());
  EXPECT_GE(counter->disables, 1);
  // One more enable than disable means that each switching off was followed by a switching on. One
  // restart after a first enable gives 2 and 1.
  EXPECT_EQ(counter->enables, counter->disables + 1);
}

}  // namespace
}  // namespace vta::test
