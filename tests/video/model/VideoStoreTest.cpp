/*
 * Checks the video service below its scene, from plain data up to the running store: what a clip
 * derives from its link, how a channel becomes a play list, how progress and paid stars live in
 * one JSON file, and how the store turns actions into events. The store tests put a context in the
 * active service record, let the store open on it, dispatch actions and read the answers from a
 * recorder. The database file is the state the store and the database tests share, so its path is
 * built in one place.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/model/AppServiceInfo.h"
#include "content/manager/ContentManager.h"
#include "framework/App/ContentType.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "framework/App/VTActions.h"
#include "shell/ShellTemplates.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"
#include "video/model/VTVideosCatalog.h"
#include "video/model/VideoActions.h"
#include "video/model/VideoContentDatabase.h"
#include "video/model/VideoStore.h"

namespace vta::test {
namespace {

// The container's kind is set after construction because the constructor does not take it. The
// title lands in the English slot and the first title stays empty.
std::shared_ptr<CatalogContainer> Container(int id, CatalogContainerType type, std::string englishTitle = {}) {
  auto c = std::make_shared<CatalogContainer>(id, "", std::move(englishTitle), "", "", "", "", "", 0, "", false);
  c->ContainerType = type;
  return c;
}

// Only the id and the link differ between clips; the tests need nothing else, since form and kind
// are derived from the link.
std::shared_ptr<CatalogVideo> Clip(int id, std::string link) {
  return std::make_shared<CatalogVideo>(id, "", "", "", "", "", "", "", 0, std::move(link), false);
}

// The same folder the tests hand to the database and the store writes to, so a check on this path
// sees either one's file.
std::string DbPath() {
  return engine::Files::Combine(ContentManager::GetPersistentDir(ContentType::UserDashboard), "VideoDb.json");
}

}  // namespace

TEST(CatalogVideoTest, DerivesFileFormAndKindFromItsLink) {
  // The protected host comes from settings, so it must be set before a clip is asked about its
  // kind.
  engine::Settings::Set("video.protectedHostBase", "https://drm.example.test/");
  // An m3u8 link maps to its mp4 twin in both folder and extension, with the query kept. The 360
  // form is read from the query. The protected host counts only at the start of the link: the
  // fourth case carries it inside the query and is not protected. An empty link gives an empty
  // download link and neither flag.
  struct Case {
    std::string link, download;
    bool is360, protectedVideo;
  } cases[] = {
      {"https://cdn.example.test/a/m3u8/clip.m3u8", "https://cdn.example.test/a/mp4/clip.mp4", false, false},
      {"https://cdn.example.test/clip.m3u8?video=360", "https://cdn.example.test/clip.mp4?video=360", true, false},
      {"https://drm.example.test/x.mp4", "https://drm.example.test/x.mp4", false, true},
      {"https://cdn.example.test/?u=https://drm.example.test/", "https://cdn.example.test/?u=https://drm.example.test/",
       false, false},
      {"", "", false, false},
  };
  for (const Case& c : cases) {
    auto clip = Clip(1, c.link);
    EXPECT_EQ(clip->DownloadURL(), c.download) << c.link;
    EXPECT_EQ(clip->Is360(), c.is360) << c.link;
    EXPECT_EQ(clip->IsDRMProtectedVideo(), c.protectedVideo) << c.link;
  }
  engine::Settings::ClearOverrides();
}

TEST(VTVideosCatalogTest, TurnsAChannelIntoALoopingPlayList) {
  engine::Settings::Set("video.protectedHostBase", "https://drm.example.test/");
  auto channel = Container(7, CatalogContainerType::Other);
  // One plain clip, one that is both protected and 360, and one relative link, so each flag is
  // seen to come from its own clip and not from the channel.
  channel->CatalogItems = {Clip(31, "https://cdn.example.test/a.m3u8"), Clip(32, "https://drm.example.test/b?video=360"),
                           Clip(33, "c.mp4")};
  VideoPlayList list = VTVideosCatalog::ConvertToVideoPlayList(*channel);
  EXPECT_TRUE(list.Loop);
  // The channel has no title here, so the list and its videos get empty names rather than a
  // made-up one.
  EXPECT_EQ(list.PlayListName, "");
  ASSERT_EQ(list.Videos.size(), 3u);
  EXPECT_EQ(list.Videos[0].Id, "31");
  EXPECT_EQ(list.Videos[0].Url, "https://cdn.example.test/a.m3u8");
  EXPECT_TRUE(list.Videos[1].IsVideo360);
  EXPECT_TRUE(list.Videos[1].IsDRMProtected);
  EXPECT_FALSE(list.Videos[2].IsDRMProtected);
  for (const VideoItem& v : list.Videos) {
    EXPECT_TRUE(v.HasStarReward);
    EXPECT_EQ(v.VideoName, "");
  }
  // Clip 33 is third, so its position is 2. An unknown id such as 99 gives 0, which callers cannot
  // tell from the first clip; playing then starts at the beginning.
  EXPECT_EQ(VTVideosCatalog::GetVideoPositionInList(7, 33, *channel), 2);
  EXPECT_EQ(VTVideosCatalog::GetVideoPositionInList(7, 99, *channel), 0);
  engine::Settings::ClearOverrides();
}

TEST(VideoItemTest, RelayUrlKeepsPathAndQueryOnTheLoopbackRelay) {
  // Scheme and host are replaced, path and query stay. A link without a path gets a slash before
  // its query, and a link without a scheme comes back unchanged.
  EXPECT_EQ(VideoItem::RelayUrl("https://drm.example.test/v/1.m3u8?t=2"), "http://127.0.0.1:8811/v/1.m3u8?t=2");
  EXPECT_EQ(VideoItem::RelayUrl("https://drm.example.test?t=2"), "http://127.0.0.1:8811/?t=2");
  EXPECT_EQ(VideoItem::RelayUrl("relative/path"), "relative/path");
}

class VideoDatabaseTest : public EngineFixture {};

TEST_F(VideoDatabaseTest, CreatesTheFileAndAddsUnknownClipsOnlyInMemory) {
  VideoContentDatabase db(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  db.LoadOrCreateDatabase();
  ASSERT_TRUE(engine::Files::Exists(DbPath()));
  // Loading writes the empty record at once, with both lists present, so the file exists before
  // anything is saved.
  EXPECT_EQ(*engine::Files::ReadText(DbPath()), R"({"m_VideosProgress":[],"m_StarsPaid":[]})");

  // Asking for an unknown clip adds a zeroed entry to the data in memory. The file keeps its old
  // text until SaveToDisk, after which a second database finds the entry.
  VideoProgress& fresh = db.GetProgress("5");
  EXPECT_EQ(fresh.SeekTime, 0);
  EXPECT_EQ(fresh.WatchedTime, 0);
  EXPECT_EQ(*engine::Files::ReadText(DbPath()), R"({"m_VideosProgress":[],"m_StarsPaid":[]})");
  db.SaveToDisk();

  VideoContentDatabase again(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  again.LoadOrCreateDatabase();
  ASSERT_EQ(again.Data.m_VideosProgress.size(), 1u);
  EXPECT_EQ(again.Data.m_VideosProgress[0].VideoId, "5");
}

TEST_F(VideoDatabaseTest, ReadsTheLastEntryOfAClip) {
  engine::Files::CreateDirectories(engine::Files::Directory(DbPath()));
  // Clip 1 appears twice and the later entry wins, giving 0.75 and 20. Clip 2 has no watched time
  // and reads as 0. Loading merges nothing, so all three entries remain.
  engine::Files::WriteText(DbPath(), R"({"m_VideosProgress":[{"VideoId":"1","SeekTime":0.25,"WatchedTime":10},
      {"VideoId":"2","SeekTime":0.5},{"VideoId":"1","SeekTime":0.75,"WatchedTime":20}]})");
  VideoContentDatabase db(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  db.LoadOrCreateDatabase();
  EXPECT_FLOAT_EQ(db.GetProgress("1").SeekTime, 0.75f);
  EXPECT_EQ(db.GetProgress("1").WatchedTime, 20);
  EXPECT_EQ(db.GetProgress("2").WatchedTime, 0);
  EXPECT_EQ(db.Data.m_VideosProgress.size(), 3u);
}

TEST_F(VideoDatabaseTest, AClipPaysEachChildItsStarOnceAndTheFileKeepsIt) {
  VideoContentDatabase db(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  db.LoadOrCreateDatabase();
  // The answer is true only the first time a pair of child and clip is seen. Here -1 and 7 are two
  // child ids, so clip 301 pays once for each.
  EXPECT_TRUE(db.PayStarOnce(-1, "301"));
  EXPECT_FALSE(db.PayStarOnce(-1, "301")) << "watched again";
  EXPECT_TRUE(db.PayStarOnce(-1, "302"));
  EXPECT_TRUE(db.PayStarOnce(7, "301")) << "another child";
  db.SaveToDisk();

  VideoContentDatabase again(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  again.LoadOrCreateDatabase();
  // After the reload both pairs with 301 are still paid. Clip 302 was paid to -1 only, so child 7
  // still gets its star for it.
  EXPECT_FALSE(again.PayStarOnce(-1, "301"));
  EXPECT_FALSE(again.PayStarOnce(7, "301"));
  EXPECT_TRUE(again.PayStarOnce(7, "302"));
}

TEST_F(VideoDatabaseTest, ABrokenFileIsKeptAsideAndReplacedByAnEmptyOne) {
  engine::Files::CreateDirectories(engine::Files::Directory(DbPath()));
  // The text stops in the middle of an entry, so it can be read from disk but not parsed.
  engine::Files::WriteText(DbPath(), R"({"m_VideosProgress":[{"VideoId":"1",)");
  VideoContentDatabase db(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  db.LoadOrCreateDatabase();
  EXPECT_TRUE(db.Data.m_VideosProgress.empty());
  EXPECT_EQ(*engine::Files::ReadText(DbPath()), R"({"m_VideosProgress":[],"m_StarsPaid":[]})");
  bool kept = false;
  // Only the start of the name is compared, so whatever follows the broken suffix does not matter.
  for (const std::string& name : engine::Files::List(engine::Files::Directory(DbPath())))
    if (name.rfind("VideoDb.json.broken", 0) == 0) kept = true;
  EXPECT_TRUE(kept);
  EXPECT_GE(CountLogged(engine::LogLevel::Error, "VideoDb.json"), 1);
}

TEST_F(VideoDatabaseTest, AFileThatCannotBeReadIsNotSavedOverAndReadsWholeAtTheNextStart) {
  const std::string progress = R"({"m_VideosProgress":[{"VideoId":"1","SeekTime":0.5,"WatchedTime":10}]})";
  engine::Files::CreateDirectories(engine::Files::Directory(DbPath()));
  engine::Files::WriteText(DbPath(), progress);
  // The file is intact and only reading it fails. It must be armed before the load. Unlike a
  // broken file, this one is neither replaced nor set aside, because its contents may still be
  // good.
  engine::Files::FailNextReadsOf(DbPath());
  VideoContentDatabase db(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  db.LoadOrCreateDatabase();
  EXPECT_TRUE(db.Data.m_VideosProgress.empty());
  // The database stays usable in memory with an empty start, but saving it would wipe clip 1's
  // progress, so SaveToDisk leaves the file alone for this run.
  db.GetProgress("2").WatchedTime = 5;
  db.SaveToDisk();
  EXPECT_EQ(*engine::Files::ReadText(DbPath()), progress) << "this run saves nothing over it";
  EXPECT_EQ(UnreadCopyOf(DbPath()), "<none>");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "VideoDb.json"), 1) << "told once";

  // A fresh database stands for the next start: the read succeeds and clip 1 still has its 10.
  VideoContentDatabase next(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  next.LoadOrCreateDatabase();
  EXPECT_EQ(next.GetProgress("1").WatchedTime, 10);
}

// The store opened as the launcher opens the service: its context in the active service record.
class VideoStoreTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Attached before a store exists, because the store can already send actions while it opens,
    // such as the one to the play room.
    recorder.Attach();
  }
  void TearDown() override {
    // The store pointer is null when a test has destroyed the store itself. Otherwise the observer
    // is taken off before the engine teardown, while the store is still there.
    if (store) store->UnregisterObserver(&recorder);
    recorder.Detach();
    AppNavigationStore::Instance().ActiveService = nullptr;
    EngineFixture::TearDown();
  }

  // Six categories; the selected container holds one channel (id 100) of three clips 31, 32, 33.
  std::shared_ptr<VideoServiceContext> CatalogContext(size_t categories = 6, bool channels = true) {
    // With channels, the selected container is a category holding the channel, which leads to the
    // grid. Without them the channel itself is selected, so its clips play directly. The exit
    // callback captures the fixture and counts in exits.
    auto videos = std::make_shared<VTVideosCatalog>();
    videos->Catalog.emplace();
    for (size_t i = 0; i < categories; ++i)
      videos->Catalog->push_back(Container(static_cast<int>(10 + i), CatalogContainerType::VideoCategory));
    channel = Container(100, CatalogContainerType::Other, "Songs");
    channel->CatalogItems = {Clip(31, "a.m3u8"), Clip(32, "b.m3u8"), Clip(33, "c.m3u8")};
    auto selected = channels ? Container(10, CatalogContainerType::VideoCategory) : channel;
    if (channels) selected->CatalogItems = {channel};
    return std::make_shared<VideoServiceContext>(videos, selected, [this] { ++exits; });
  }

  // The record is set before the store is fetched, and the observer is registered before the
  // frames run, since the opening events are sent during them. Opened is expected even when the
  // store decides to leave, so it does not mean that something is shown.
  VideoStore& Open(std::shared_ptr<IAppServiceContext> context) {
    auto service = std::make_shared<AppServiceInfo>();
    service->ServiceType = AppServiceType::VideoService;
    service->ServiceContext = std::move(context);
    AppNavigationStore::Instance().ActiveService = service;
    store = VideoStore::Instance();
    store->RegisterObserver(&recorder);
    TickFrames(3);
    EXPECT_TRUE(store->Opened());
    return *store;
  }

  // The tests read the results right after this call without ticking a frame, so the store has to
  // answer within the dispatch.
  template <class A>
  void Send(std::shared_ptr<A> action) {
    VTDispatcher::Instance().Dispatch(action);
  }

  // Returns the newest ready event recorded so far, or null when there is none.
  std::shared_ptr<VideoPlayerReadyEvent> Ready(const std::string& id, int first, int current) {
    auto ready = std::make_shared<VideoPlayerReadyAction>();
    ready->VideoId = id;
    ready->FirstVideoIndex = first;
    ready->CurrentVideoIndex = current;
    Send(ready);
    auto events = recorder.Events<VideoPlayerReadyEvent>();
    return events.empty() ? nullptr : events.back();
  }

  // The seek position replaces the stored one, while the watched time is added to it.
  void Save(const std::string& id, float seek, int watched) {
    auto save = std::make_shared<SaveVideoProgressAction>();
    save->Progress = VideoProgress{id, seek, watched};
    Send(save);
  }

  ActionRecorder recorder;
  VideoStore* store = nullptr;
  // Filled by CatalogContext, so it is null until that has been called.
  std::shared_ptr<CatalogContainer> channel;
  int exits = 0;
};

TEST_F(VideoStoreTest, OpensTheGridOnlyWithSixCategories) {
  struct Case {
    size_t categories;
    // The shell templates are not registered here, so no message box holds up the exit and it is
    // counted within Open.
    bool opens;
  } cases[] = {{5, false}, {6, true}, {7, false}};
  for (const Case& c : cases) {
    exits = 0;
    recorder.events.clear();
    VideoStore& s = Open(CatalogContext(c.categories));
    EXPECT_EQ(recorder.EventCount<VideoStoreInitializedEvent>(), c.opens ? 1 : 0) << c.categories;
    EXPECT_EQ(exits, c.opens ? 0 : 1) << c.categories;
    if (c.opens) {
      EXPECT_EQ(s.CurrentContext, VideoOpeningContext::Catalog);
      EXPECT_EQ(recorder.EventCount<VideoPlaylistReceivedEvent>(), 0);
      EXPECT_TRUE(engine::Files::Exists(DbPath()));
    }
    s.UnregisterObserver(&recorder);
    // The store is destroyed so that the next case opens a new one, which reads its own context.
    // The observer comes off first, and a frame passes before the next case.
    engine::Destroy(&s.Object());
    store = nullptr;
    TickFrames(1);
  }
}

// A catalog the channel cannot show is said to the child; the channel closes once the message is read.
TEST_F(VideoStoreTest, ACatalogThatCannotBeShownIsToldBeforeLeaving) {
  // With the templates in place the message box can appear, and the exit waits for it: exits stays
  // 0 until the message is applied.
  RegisterShellTemplates(Eng().Templates());
  Open(CatalogContext(5));
  ASSERT_TRUE(MessageBox::Instance()->Active);
  EXPECT_EQ(exits, 0);
  MessageBox::Instance()->Apply();
  TickFrames(2);
  EXPECT_EQ(exits, 1);
}

TEST_F(VideoStoreTest, LeavesWithoutAUsableContext) {
  struct Case {
    const char* name;
    std::shared_ptr<IAppServiceContext> context;
    // Leaving uses the context's callback when there is one. Without a callback, or without a
    // context at all, the store opens the play room instead, so exactly one of the two counts is 1
    // in each case.
    int exits, playRoom;
  } cases[] = {
      {"none", nullptr, 0, 1},
      {"empty play list", std::make_shared<VideoServiceContext>(VideoPlayList{}, [this] { ++exits; }), 1, 0},
      {"empty play list, no callback", std::make_shared<VideoServiceContext>(VideoPlayList{}, nullptr), 0, 1},
  };
  for (const Case& c : cases) {
    exits = 0;
    recorder.actions.clear();
    VideoStore& s = Open(c.context);
    EXPECT_EQ(exits, c.exits) << c.name;
    EXPECT_EQ(recorder.Count<VTOpenPlayRoom>(), c.playRoom) << c.name;
    EXPECT_EQ(recorder.EventCount<VideoStoreInitializedEvent>(), 0) << c.name;
    s.UnregisterObserver(&recorder);
    engine::Destroy(&s.Object());
    store = nullptr;
    TickFrames(1);
  }
}

TEST_F(VideoStoreTest, AContainerOfClipsPlaysAsOneServicePlayListAndSavesNothing) {
  // Six categories would suit the grid, but the selected container holds clips directly, and that
  // decides for the service play list.
  VideoStore& s = Open(CatalogContext(6, false));
  EXPECT_EQ(s.CurrentContext, VideoOpeningContext::Service);
  ASSERT_EQ(recorder.EventCount<VideoStoreInitializedEvent>(), 1);
  auto received = recorder.Events<VideoPlaylistReceivedEvent>();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]->StartIndex, 0);
  EXPECT_TRUE(received[0]->PlayList.Loop);
  EXPECT_EQ(received[0]->PlayList.Videos.size(), 3u);

  // A service play list keeps no progress: the save creates no file, and the ready event starts at
  // 0 instead of the 0.5 just sent.
  Save("31", 0.5f, 1000);
  EXPECT_FALSE(engine::Files::Exists(DbPath()));
  EXPECT_FLOAT_EQ(Ready("31", 0, 0)->SeekTime, 0);

  // Closing the clip leaves the service.
  auto close = std::make_shared<CloseVideoPlayerAction>();
  close->VideoId = "31";
  close->Watched = 2;
  Send(close);
  ASSERT_EQ(recorder.EventCount<VideoPlayerClosedEvent>(), 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(VideoStoreTest, AHostPlayListPlaysStraight) {
  VideoPlayList list;
  // A host's list keeps its own names, and it needs no catalog or category count.
  list.PlayListName = "Songs";
  list.Videos = {VideoItem("v1", "https://example.test/v1.mp4", false, true, false, "One")};
  Open(std::make_shared<VideoServiceContext>(list, [this] { ++exits; }));
  auto received = recorder.Events<VideoPlaylistReceivedEvent>();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]->PlayList.PlayListName, "Songs");
  EXPECT_EQ(received[0]->PlayList.Videos.at(0).VideoName, "One");
  EXPECT_EQ(exits, 0);
}

TEST_F(VideoStoreTest, GridClipOpensItsChannelAtItsPlaceAndSavesProgress) {
  VideoStore& s = Open(CatalogContext());
  // The open action carries only the clip and its index; the play list of three is built from the
  // selected channel, so that must be set first.
  s.SelectedChannel = channel;
  auto open = std::make_shared<OpenSelectedVideoAction>();
  open->Item = std::dynamic_pointer_cast<CatalogVideo>(channel->CatalogItems[1]);
  open->DataIndex = 1;
  Send(open);
  auto received = recorder.Events<VideoPlaylistReceivedEvent>();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]->StartIndex, 1);
  EXPECT_EQ(received[0]->PlayList.Videos.size(), 3u);
  EXPECT_EQ(s.VideoDataIndex, 1);

  Save("32", 0.25f, 30000);
  // The second save gives 30000 + 20000 = 50000 watched, and its seek of 0.5 replaces 0.25. Both
  // go into one entry.
  Save("32", 0.5f, 20000);
  auto saved = engine::JsonUtility::FromJson<VideoProgressData>(*engine::Files::ReadText(DbPath()));
  ASSERT_EQ(saved.m_VideosProgress.size(), 1u);
  EXPECT_EQ(saved.m_VideosProgress[0].WatchedTime, 50000);
  EXPECT_FLOAT_EQ(saved.m_VideosProgress[0].SeekTime, 0.5f);
  // A total at the top of its range stays there instead of wrapping to a negative time.
  Save("32", 0.5f, std::numeric_limits<int>::max());
  // The total is already at the maximum here, so adding another 20000 must leave it unchanged.
  Save("32", 0.5f, 20000);
  saved = engine::JsonUtility::FromJson<VideoProgressData>(*engine::Files::ReadText(DbPath()));
  EXPECT_EQ(saved.m_VideosProgress[0].WatchedTime, std::numeric_limits<int>::max());

  // Closing a clip in the grid returns to it without leaving.
  Send(std::make_shared<CloseVideoPlayerAction>());
  EXPECT_EQ(recorder.EventCount<VideoPlayerClosedEvent>(), 1);
  EXPECT_EQ(exits, 0);
}

// A saved position is used only when the current clip is the one first chosen. Clip 31 resumes at
// 0.5 when both indices are 0, but starts over when the list was opened at index 2 and later came
// round to it. Clip 32 was left at 0.97, too near its end to resume, and clip 33 has nothing
// saved.
TEST_F(VideoStoreTest, ResumesOnlyTheChosenClipShortOfItsEnd) {
  Open(CatalogContext());
  Save("31", 0.5f, 1000);
  Save("32", 0.97f, 1000);
  struct Case {
    const char* id;
    int first, current;
    float seek;
  } cases[] = {{"31", 0, 0, 0.5f}, {"32", 1, 1, 0}, {"31", 2, 0, 0}, {"33", 2, 2, 0}};
  for (const Case& c : cases) {
    auto ready = Ready(c.id, c.first, c.current);
    ASSERT_NE(ready, nullptr);
    EXPECT_FLOAT_EQ(ready->SeekTime, c.seek) << c.id << " " << c.first << " " << c.current;
  }
}

TEST_F(VideoStoreTest, PassesThePlayersActionsOnAsEvents) {
  VideoStore& s = Open(CatalogContext());
  int completed = 0;
  auto prepare = std::make_shared<VideoPreparePlayerAction>();
  prepare->Surface = VideoSurface::Sphere;
  Send(prepare);
  auto reward = std::make_shared<VideoRewardAction>();
  reward->OnComplete = [&] { ++completed; };
  Send(reward);
  auto finish = std::make_shared<VideoFinishAction>();
  finish->VideoId = "31";
  finish->TotalWatched = 0.8f;
  finish->Watched = 80;
  Send(finish);
  auto lost = std::make_shared<VideoNoInternet>();
  Send(lost);
  auto pick = std::make_shared<OpenSelectedVideoChannelAction>();
  pick->SelectedItem = channel;
  Send(pick);

  EXPECT_EQ(recorder.Events<VideoPlayerPreparedEvent>().at(0)->Surface, VideoSurface::Sphere);
  // The callback travels inside the event and is run by whoever receives it. The count is 1 after
  // this call, so the store has not run it itself.
  recorder.Events<VideoRewardedEvent>().at(0)->OnComplete();
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(recorder.Events<VideoFinishedEvent>().at(0)->TotalWatched, 0.8f);
  // This one is passed on as the very same object, while the other actions here come back as
  // events of their own types.
  EXPECT_EQ(recorder.Events<VideoNoInternet>().at(0), lost);
  EXPECT_EQ(recorder.Events<VideoChannelSelectedEvent>().at(0)->Videos.size(), 3u);
  // Picking a channel also stores it, which is what a later open action builds its play list from.
  EXPECT_EQ(s.SelectedChannel, channel);
}

}  // namespace vta::test
