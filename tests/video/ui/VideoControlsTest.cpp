/*
 * Checks the controls around the player: next and previous, exit, background music, the time text
 * and turning the view. Open publishes either a play list of one clip or a grid of six categories
 * and returns the store. In place of a playing clip the tests send store events by hand through
 * EmitChanges and read the control straight after, so a control must react within the call. Each
 * control gets a few ticks first, so that it has started before the first event reaches it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/model/AppServiceInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/EngineFixture.h"
#include "video/model/VideoActions.h"
#include "video/ui/VideoBackgroundMusic.h"
#include "video/ui/VideoCloseRenderer.h"
#include "video/ui/VideoControlsRenderer.h"
#include "video/player/VideoRenderer.h"
#include "video/ui/VideoScreenButtonRenderer.h"
#include "video/ui/VideoSeekBarRenderer.h"
#include "video/model/VideoStore.h"

namespace vta::test {
namespace {

engine::Button* NewButton(const std::string& name) {
  return engine::SceneObject::Create(name)->AddComponent<engine::Button>();
}

}  // namespace

// The player's controls over a store opened on a host play list (Service) or on the grid (Catalog).
class VideoControlsTest : public EngineFixture {
 protected:
  void TearDown() override {
    AppNavigationStore::Instance().ActiveService = nullptr;
    EngineFixture::TearDown();
  }

  // Call it before creating the control under test. Both kinds of context count in the same exits.
  // Case loops fetch the store again in each pass, as a reference from before TearDown must not be
  // used.
  VideoStore& Open(bool grid) {
    std::shared_ptr<VideoServiceContext> context;
    if (grid) {
      auto videos = std::make_shared<VTVideosCatalog>();
      videos->Catalog.emplace();
      for (int i = 0; i < 6; ++i) {
        auto c = std::make_shared<CatalogContainer>(i, "", "", "", "", "", "", "", 0, "", false);
        c->ContainerType = CatalogContainerType::VideoCategory;
        videos->Catalog->push_back(c);
      }
      auto channel = std::make_shared<CatalogContainer>(100, "", "", "", "", "", "", "", 0, "", false);
      (*videos->Catalog)[0]->CatalogItems = {channel};
      context = std::make_shared<VideoServiceContext>(videos, (*videos->Catalog)[0], [this] { ++exits; });
    } else {
      VideoPlayList list;
      list.Videos = {VideoItem("1", "a.mp4", false, false, false)};
      context = std::make_shared<VideoServiceContext>(list, [this] { ++exits; });
    }
    auto service = std::make_shared<AppServiceInfo>();
    service->ServiceType = AppServiceType::VideoService;
    service->ServiceContext = context;
    AppNavigationStore::Instance().ActiveService = service;
    return *VideoStore::Instance();
  }

  // Describes a list of count clips with ids from 0. first is the index where playback began and
  // current the one playing now; both have to be below count.
  static std::shared_ptr<VideoPlayerReadyEvent> Ready(int count, bool loop, int first, int current) {
    VideoPlayerReadyData data;
    for (int i = 0; i < count; ++i) data.CurrentPlaylist.Videos.emplace_back(std::to_string(i), "v.mp4", false, false, false);
    data.CurrentPlaylist.Loop = loop;
    data.FirstVideoIndex = first;
    data.CurrentVideoIndex = current;
    return std::make_shared<VideoPlayerReadyEvent>(data, 0.0f);
  }

  int exits = 0;
};

// Without looping, a list still runs round from the clip it began with and ends just before it.
// With three clips begun at 1 the order is 1, 2, 0, so at 0 there is no next but there is a
// previous. A looping list offers both at its ends too, but a single clip offers neither even when
// it loops.
TEST_F(VideoControlsTest, NextAndPreviousShowWhereThePlayListGoesOn) {
  VideoStore& store = Open(false);
  auto* controls = engine::SceneObject::Create("Controls")->AddComponent<VideoControlsRenderer>();
  controls->NextButton = NewButton("Next");
  controls->PreviousButton = NewButton("Previous");
  TickFrames(2);
  // No clip has been announced yet, so there is nothing to go on to.
  EXPECT_FALSE(controls->NextButton->Object().ActiveSelf());
  struct Case {
    int count;
    bool loop;
    int first, current;
    bool next, previous;
  } cases[] = {
      {3, true, 0, 0, true, true},  {3, true, 0, 2, true, true},   {3, false, 0, 0, true, false},
      {3, false, 0, 2, false, true}, {3, false, 1, 0, false, true}, {1, true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    store.EmitChanges(Ready(c.count, c.loop, c.first, c.current));
    // A failing case prints its inputs run together: 3102 is three clips, looping, begun at 0, now
    // at 2.
    EXPECT_EQ(controls->NextButton->Object().ActiveSelf(), c.next) << c.count << c.loop << c.first << c.current;
    EXPECT_EQ(controls->PreviousButton->Object().ActiveSelf(), c.previous) << c.count << c.loop << c.first << c.current;
  }
}

// On the grid the exit button is shown and leaves the service. For a host play list it is hidden,
// and closing the clip leaves the service instead.
TEST_F(VideoControlsTest, ExitActsOnceAndAHostPlayListClosesFromThePlayer) {
  struct Case {
    bool grid;
    bool exitShown;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // TearDown does not reset this member, and the check below needs the count of one case.
    exits = 0;
    VideoStore& store = Open(c.grid);
    engine::SceneObject* root = engine::SceneObject::Create("Close");
    auto* player = root->AddComponent<VideoRenderer>();
    auto* close = root->AddComponent<VideoCloseRenderer>();
    close->ExitButton = NewButton("Exit");
    close->CloseButton = NewButton("CloseVideo");
    close->VideoRenderer = player;
    TickFrames(3);
    // Both presses would prove little on a store that had not opened, so the case stops here if it
    // has not.
    ASSERT_TRUE(store.Opened());
    EXPECT_EQ(close->ExitButton->Object().ActiveSelf(), c.exitShown);
    engine::Button* pressed = c.grid ? close->ExitButton.Get() : close->CloseButton.Get();
    // No frame runs between the two presses, so the second must be ignored at once and not from
    // the next tick on.
    pressed->onClick.Invoke();
    pressed->onClick.Invoke();
    // A host play list also leaves when its clip closes: the service is left once all the same.
    EXPECT_EQ(exits, 1) << c.grid;
  }
}

// On the grid the music plays, stops when a play list arrives and goes on when the clip closes.
// With a host play list it stays silent throughout.
TEST_F(VideoControlsTest, GridMusicPausesWhileAClipPlays) {
  for (bool grid : {true, false}) {
    TearDown();
    SetUp();
    VideoStore& store = Open(grid);
    auto* music = engine::SceneObject::Create("Music")->AddComponent<VideoBackgroundMusic>();
    music->AudioSource = music->Object().AddComponent<engine::AudioSource>();
    music->AudioSource->clip = engine::AudioClip::Create("tune", 44100, 1, 44100);
    // The tune is one second long. Looping keeps it from running out, so a silent source means
    // that it was stopped.
    music->AudioSource->loop = true;
    TickFrames(3);
    EXPECT_EQ(music->AudioSource->IsPlaying(), grid);
    // The list is empty: the event alone has to stop the music, whatever it holds.
    store.EmitChanges(std::make_shared<VideoPlaylistReceivedEvent>(VideoPlayList{}, 0));
    EXPECT_FALSE(music->AudioSource->IsPlaying());
    store.EmitChanges(std::make_shared<VideoPlayerClosedEvent>("1", 2.0f));
    EXPECT_EQ(music->AudioSource->IsPlaying(), grid);
  }
}

// Parts of a second are cut off, not rounded: 999 ms stays 00:00 and 3599999 ms stays 59:59. 61000
// ms is 61 s, hence 01:01, and a negative time shows as zero.
TEST(VideoSeekBarTest, ShowsMinutesAndSeconds) {
  struct Case {
    int ms;
    const char* text;
  } cases[] = {{0, "00:00"}, {999, "00:00"}, {61000, "01:01"}, {3599999, "59:59"}, {-5, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(VideoSeekBarRenderer::FormatTime(c.ms), c.text) << c.ms;
}

TEST_F(VideoControlsTest, ADragTurnsOnlyASphereClip) {
  VideoStore& store = Open(false);
  auto* screen = engine::SceneObject::Create("Screen")->AddComponent<VideoScreenButtonRenderer>();
  screen->m_RotateTransform = engine::SceneObject::Create("Pivot");
  TickFrames(3);
  // The press marks a possible tap in m_Clicked. On a sphere the drag has to take that back, on a
  // flat clip it stays. The movement has both an x and a y part, so yaw and pitch must both
  // change.
  auto drag = [&] {
    engine::PointerEventData data;
    data.position = {100, 100};
    screen->OnPointerDown(data);
    data.delta = {40, 10};
    screen->OnDrag(data);
  };
  // The flat clip comes first, while the view is still unturned; after the sphere the angles would
  // no longer be zero.
  for (VideoSurface surface : {VideoSurface::Plane, VideoSurface::Sphere}) {
    store.EmitChanges(std::make_shared<VideoPlayerPreparedEvent>(surface));
    drag();
    const bool turned = screen->m_Yaw != 0 && screen->m_Pitch != 0;
    EXPECT_EQ(turned, surface == VideoSurface::Sphere);
    // A turned view is no tap.
    EXPECT_EQ(screen->m_Clicked, surface == VideoSurface::Plane);
  }
  store.EmitChanges(std::make_shared<VideoPlayerClosedEvent>("1", 1.0f));
  EXPECT_EQ(screen->m_Yaw, 0);
  // Closing the clip turns the view back: a rotation whose w is 1 is no turn at all.
  EXPECT_EQ(screen->m_RotateTransform->GetTransform().LocalRotation().w, 1.0f);
}

}  // namespace vta::test
