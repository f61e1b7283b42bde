/*
 * Drives the video player frame by frame over a scripted movie player and checks rewards, watched
 * time, errors, zoom, the choice of file and the client certificate. Build makes a service context
 * the active service, fetches the store and puts the player with its helpers on one scene object;
 * the tests then move engine time on in fixed ticks. Watch plays a clip for a while and ends it by
 * hand. The recorder gathers dispatched actions and store events, which the tests count. The
 * active service and the store outlive a single test case, so tests that loop over cases tear down
 * and set up again in each pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/model/AppServiceInfo.h"
#include "content/manager/ContentTemplates.h"
#include "content/cache/CacheManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/device/services/NativeBridge.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/server/ServerFixture.h"
#include "video/model/VideoActions.h"
#include "video/player/VideoAnalyticsTrackerRenderer.h"
#include "video/player/VideoRenderer.h"
#include "video/player/VideoStarRewardRenderer.h"
#include "video/model/VideoStore.h"
#include "video/player/VideoWatchedDurationTracker.h"

namespace vta::test {

// The player over a scripted movie player whose clips last 100 s; the test ends clips by hand where it
// needs a clip watched only in part. Clip files are served by the local server.
class VideoPlayerTest : public ServerFixture {
 protected:
  // Engine seconds per tick. A quarter is exact in binary, so repeated ticks add up without drift.
  static constexpr float kStep = 0.25f;

  void SetUp() override {
    ServerFixture::SetUp();
    RegisterContentTemplates(Eng().Templates());
    recorder.Attach();
  }
  void TearDown() override {
    // The store was given a pointer to a member of this fixture, so it has to let go of it before
    // the fixture ends. Case loops call TearDown before their first Build, when there may be no
    // store yet, hence the question first.
    if (VideoStore::InstanceExists()) VideoStore::Instance()->UnregisterObserver(&recorder);
    recorder.Detach();
    AppNavigationStore::Instance().ActiveService = nullptr;
    ServerFixture::TearDown();
  }

  // Call once after SetUp. The movie player is scripted, so what the test reports stands in for a
  // real decoder.
  void Build(std::shared_ptr<VideoServiceContext> context) {
    auto service = std::make_shared<AppServiceInfo>();
    service->ServiceType = AppServiceType::VideoService;
    service->ServiceContext = std::move(context);
    // Set before the store is fetched, so the service is in place when the store looks for its
    // context.
    AppNavigationStore::Instance().ActiveService = service;
    VideoStore* store = VideoStore::Instance();
    // Registered before the player exists, so events from its first frames are recorded too.
    store->RegisterObserver(&recorder);
    engine::SceneObject* root = engine::SceneObject::Create("VideoPlayer");
    movie = root->AddComponent<engine::MoviePlayer>();
    movie->Scripted = true;
    // Watched shares are taken of this length: 85 s is 0.85, and a stored 50000 ms is 0.5.
    movie->LengthSeconds = 100;
    effects = root->AddComponent<MasterEffectsController>();
    // Starts zoomed out, so the sphere test sees the value rise from 0.
    effects->Interpolation = 0;
    player = root->AddComponent<VideoRenderer>();
    player->MediaController = movie;
    player->VideoTracker = root->AddComponent<VideoWatchedDurationTracker>();
    player->MasterEffects = effects;
    player->Video2DTarget = engine::SceneObject::Create("Screen");
    player->Video3DTarget = engine::SceneObject::Create("Sphere");
    root->AddComponent<VideoStarRewardRenderer>();
    root->AddComponent<VideoAnalyticsTrackerRenderer>();
    // Lets the components start and the player take its first clip. A flat clip's file name is set
    // by the time Build returns, which the cached file test relies on.
    TickFrames(3, kStep);
  }

  // Wraps the clips as a play list given by the host. The callback counts in exits how often the
  // service is left; it captures this fixture, so it must not run after the fixture is gone.
  std::shared_ptr<VideoServiceContext> HostList(std::vector<VideoItem> videos, bool loop = false) {
    VideoPlayList list;
    list.PlayListName = "Songs";
    list.Videos = std::move(videos);
    list.Loop = loop;
    return std::make_shared<VideoServiceContext>(list, [this] { ++exits; });
  }

  // Waits for the clip to start, plays it for `seconds` and ends it there.
  void Watch(float seconds) {
    // Up to 40 ticks of 0.25 s give the clip 10 s of engine time to get ready, enough for the zoom
    // ahead of a sphere clip.
    for (int i = 0; i < 40 && !player->IsReady; ++i) TickFrames(1, kStep);
    // A failed assertion returns from Watch alone; the calling test still goes on.
    ASSERT_TRUE(player->IsReady);
    TickSeconds(seconds, kStep);
    movie->ReportEnd();
    TickFrames(1, kStep);
  }

  ActionRecorder recorder;
  engine::MoviePlayer* movie = nullptr;
  MasterEffectsController* effects = nullptr;
  VideoRenderer* player = nullptr;
  int exits = 0;
};

// 85 s of a 100 s clip is above four fifths and earns the reward, 79 s is just below. Without a
// reward the next clip is already chosen one tick after the end; with one it has to wait.
TEST_F(VideoPlayerTest, RewardsClipsWatchedToFourFifthsInOneGo) {
  struct Case {
    float seconds;
    bool rewarded;
  } cases[] = {{85, true}, {79, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The framework has already run SetUp for the first pass, so each case tears down first and
    // then starts on a fresh engine. The framework's own TearDown closes the last case.
    TearDown();
    SetUp();
    // Fixture members keep their values through TearDown and SetUp, so the counters are emptied by
    // hand.
    exits = 0;
    recorder.events.clear();
    recorder.actions.clear();
    Build(HostList({VideoItem("1", "a.mp4", false, true, false, "One"), VideoItem("2", "b.mp4", false, true, false)}));
    Watch(c.seconds);
    EXPECT_EQ(recorder.EventCount<VideoRewardedEvent>(), c.rewarded ? 1 : 0);
    if (c.rewarded) {
      // Playback goes on with the next clip once the reward step's second is over.
      TickSeconds(0.5f, kStep);
      // The tick inside Watch counts too: this is 0.75 s after the end, and the check after the
      // next second is at 1.75 s.
      EXPECT_EQ(player->CurVideoIndex, 0);
      TickSeconds(1.0f, kStep);
    }
    EXPECT_EQ(player->CurVideoIndex, 1);
  }
}

// 10 s played, 30 s paused and 5 s played must give 15000 ms, not 45000.
TEST_F(VideoPlayerTest, PausedTimeIsNotWatchedTime) {
  Build(HostList({VideoItem("1", "a.mp4", false, true, false)}));
  for (int i = 0; i < 40 && !player->IsReady; ++i) TickFrames(1, kStep);
  TickSeconds(10, kStep);
  player->OnPlayPauseClicked();
  EXPECT_FALSE(player->IsPlaying);
  TickSeconds(30, kStep);
  player->OnPlayPauseClicked();
  TickSeconds(5, kStep);
  player->PausePlayer();
  // The slack is 500 ms, two ticks, as starting and pausing take effect on frame borders.
  EXPECT_NEAR(player->VideoTracker->TotalDurationInMills(), 15000, 2 * kStep * 1000);
}

// The stored 50 s and the 30 s watched now make 80 s of 100, which earns the reward although 30 s
// alone would not. The clip is the last of its channel, so going on means wrapping round to index
// 0.
TEST_F(VideoPlayerTest, GridAddsEarlierWatchedTimeAndLoopsItsChannel) {
  auto videos = std::make_shared<VTVideosCatalog>();
  videos->Catalog.emplace();
  for (int i = 0; i < 6; ++i) {
    auto category = std::make_shared<CatalogContainer>(10 + i, "", "", "", "", "", "", "", 0, "", false);
    category->ContainerType = CatalogContainerType::VideoCategory;
    videos->Catalog->push_back(category);
  }
  auto channel = std::make_shared<CatalogContainer>(100, "", "Songs", "", "", "", "", "", 0, "", false);
  channel->ContainerType = CatalogContainerType::Other;
  channel->CatalogItems = {std::make_shared<CatalogVideo>(31, "", "Sun", "", "", "", "", "", 0, "a.m3u8", false),
                           std::make_shared<CatalogVideo>(32, "", "Moon", "", "", "", "", "", 0, "b.m3u8", false)};
  auto selected = (*videos->Catalog)[0];
  selected->CatalogItems = {channel};
  Build(std::make_shared<VideoServiceContext>(videos, selected, [this] { ++exits; }));
  VideoStore& store = *VideoStore::Instance();
  // A context made from a catalog and a chosen category opens the store on the grid; the play list
  // comes later, from the open action.
  ASSERT_EQ(store.CurrentContext, VideoOpeningContext::Catalog);
  // Progress is kept under the clip's id as text, in milliseconds, and has to be there before the
  // clip is played.
  store.Database.GetProgress("32").WatchedTime = 50000;

  // The action is given the clip and its index but no channel, so the channel goes into the store
  // before the dispatch.
  store.SelectedChannel = channel;
  auto open = std::make_shared<OpenSelectedVideoAction>();
  open->Item = std::dynamic_pointer_cast<CatalogVideo>(channel->CatalogItems[1]);
  open->DataIndex = 1;
  VTDispatcher::Instance().Dispatch(open);
  Watch(30);
  auto finished = recorder.Events<VideoFinishedEvent>();
  ASSERT_EQ(finished.size(), 1u);
  // A share of the length: (50000 + 30000) / 100000 = 0.8. The slack of 0.01 is one second of the
  // clip.
  EXPECT_NEAR(finished[0]->TotalWatched, 0.8f, 0.01f);
  EXPECT_EQ(recorder.EventCount<VideoRewardedEvent>(), 1);
  // After the reward step the finished clip's progress is saved and the channel loops to its first clip.
  TickSeconds(1.5f, kStep);
  EXPECT_NEAR(store.Database.GetProgress("32").WatchedTime, 80000, 500);
  EXPECT_EQ(player->CurVideoIndex, 0);
  EXPECT_EQ(movie->FileName, "a.m3u8");

  // Analytics name the clip by its channel and its own title.
  bool reported = false;
  // Other analytics may have been recorded as well, so the loop picks by category, and reported
  // fails the test when nothing matched.
  for (const auto& track : recorder.Of<TrackAnalyticsEventAction>())
    if (track->Event && track->Event->Category == "Content Quality - Video") {
      EXPECT_EQ(track->Event->Label, "Songs/Moon");
      // The value is in whole percent, so a share of 0.8 is sent as 80.
      EXPECT_EQ(track->Event->Value, 80);
      reported = true;
    }
  EXPECT_TRUE(reported);
  EXPECT_EQ(exits, 0);
}

// An error in the middle of a clip has to end in one lost-connection event and one closed event.
TEST_F(VideoPlayerTest, APlaybackErrorClosesTheServiceAsALostConnection) {
  Build(HostList({VideoItem("1", "a.mp4", false, true, false)}));
  for (int i = 0; i < 40 && !player->IsReady; ++i) TickFrames(1, kStep);
  movie->ReportError("decoder");
  TickFrames(2, kStep);
  EXPECT_EQ(recorder.EventCount<VideoNoInternet>(), 1);
  EXPECT_EQ(recorder.EventCount<VideoPlayerClosedEvent>(), 1);
  EXPECT_FALSE(player->IsReady);
  // The service has to be left, but how often the callback runs is left open here, unlike the two
  // events above.
  EXPECT_GE(exits, 1);
}

TEST_F(VideoPlayerTest, ASphereClipZoomsInBeforeItLoadsAndAFlatOneZoomsOut) {
  Build(HostList({VideoItem("1", "a.mp4?video=360", true, false, false), VideoItem("2", "b.mp4", false, false, false)},
                 true));
  // About two seconds of zoom before the 360-degree clip is loaded on the sphere.
  TickSeconds(1.0f, kStep);
  // Build's three ticks and this second make 1.75 s at most, so the zoom is under way but not
  // finished, and no clip may be prepared yet.
  EXPECT_GT(effects->Interpolation, 0.3f);
  EXPECT_LT(effects->Interpolation, 0.9f);
  EXPECT_EQ(recorder.EventCount<VideoPlayerPreparedEvent>(), 0);
  TickSeconds(1.5f, kStep);
  auto prepared = recorder.Events<VideoPlayerPreparedEvent>();
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0]->Surface, VideoSurface::Sphere);
  EXPECT_EQ(player->DrawTarget.Get(), player->Video3DTarget.Get());

  Watch(10);
  // The way back to a flat clip needs its zoom too, so time has to pass before the second clip is
  // prepared.
  TickSeconds(2.5f, kStep);
  prepared = recorder.Events<VideoPlayerPreparedEvent>();
  // The recorder keeps the whole history: the sphere's event stays at index 0 and the flat clip's
  // follows at 1.
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(prepared[1]->Surface, VideoSurface::Plane);
  EXPECT_LE(effects->Interpolation, 0.01f);
  EXPECT_EQ(player->CurrentSurface, VideoSurface::Plane);
}

// Both clips have stream addresses ending in .m3u8, but the file form of the first is put in the
// cache beforehand. The first must then play from a local .mp4 and the second from its address
// unchanged.
TEST_F(VideoPlayerTest, PlaysTheCachedFileFormWhenThereIsOneElseTheStream) {
  Server().Route("GET", "videos/clip.mp4", Credential::None, [](const LoggedRequest&) { return Reply{200, "movie", {}}; });
  const std::string cached = Server().BaseUrl() + "/ws-portlet/api/videos/clip.m3u8";
  const std::string streamed = Server().BaseUrl() + "/ws-portlet/api/videos/other.m3u8";
  bool stored = false;
  CacheManager::Instance()->LoadResource(CatalogVideo::FileFormOf(cached), VTExternal::ResourceType::GENERIC_FILE,
                                         [&](uint64_t, VTExternal::HostObject) { stored = true; }, nullptr, nullptr);
  // Waits for the load callback and for the cache writes, since the player picks its file as soon
  // as Build runs.
  ASSERT_TRUE(RunUntil([&] {
    CacheManager::WaitForPendingWrites();
    return stored;
  }, 30));

  Build(HostList({VideoItem("1", cached, false, false, false), VideoItem("2", streamed, false, false, false)}));
  EXPECT_TRUE(movie->FileName.starts_with("file://")) << movie->FileName;
  EXPECT_TRUE(movie->FileName.ends_with(".mp4")) << movie->FileName;
  // Ten seconds of 100 are too few for a reward, so no reward step holds back the second clip.
  Watch(10);
  TickFrames(3, kStep);
  EXPECT_EQ(movie->FileName, streamed);
}

// One protected clip is enough, even as the second of the list: the certificate is installed once
// while Build runs, before that clip plays.
TEST_F(VideoPlayerTest, OnlyProtectedPlayListsInstallTheClientCertificate) {
  struct Case {
    bool protectedClip;
    int calls;
  } cases[] = {{false, 0}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protectedClip);
    int calls = 0;
    std::string file;
    TearDown();
    SetUp();
    engine::NativeBridge::SetStaticField(engine::NativeBridge::kPlayerClass, engine::NativeBridge::kCurrentActivityField,
                                         std::any(std::string("activity")));
    // Registered before Build, as the call comes while the player starts. The file name is the
    // second argument.
    engine::NativeBridge::RegisterStatic(VideoRenderer::PlayerActivityClass, "CVSetHTPPSClientCertificate",
                                         [&](const engine::NativeArgs& args) {
                                           ++calls;
                                           file = engine::NativeArg<std::string>(args, 1);
                                           return std::any();
                                         });
    Build(HostList({VideoItem("1", "a.mp4", false, false, false), VideoItem("2", "b.mp4", false, false, c.protectedClip)}));
    EXPECT_EQ(calls, c.calls);
    if (c.calls) {
      EXPECT_EQ(file, "client.p12");
    }
    // The handler refers to calls and file, which end with this pass, so it is taken off before
    // they go.
    engine::NativeBridge::Unregister(VideoRenderer::PlayerActivityClass);
  }
}

}  // namespace vta::test
