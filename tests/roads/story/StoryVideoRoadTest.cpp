// The sample story's film, as a child meets it: on the night-sky page a tap on the Moon plays the film
// full screen over the story, with a Close in the app's look, the child's language and reading way; the back key
// closes the film and leaves the child on the page, and only the next back leaves the story.

#include <gtest/gtest.h>

#include <string>

#include "engine/device/playback/FullScreenMovie.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/Theme/Theme.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "tests/roads/story/StoryRoad.h"
#include "tests/support/road/FrameChecks.h"

namespace vta::test {
namespace {

class StoryVideoRoadTest : public StoryRoad, public ::testing::WithParamInterface<const char*> {};

constexpr const char* kMovie = "FullScreenMovie";
constexpr const char* kClose = "FullScreenMovie/Close";

TEST_P(StoryVideoRoadTest, TheMoonPlaysItsFilmAndBackClosesTheFilmBeforeTheStory) {
  const std::string language = GetParam();
  RoadOptions options;
  options.language = language;
  Road& road = Start(options);
  ASSERT_TRUE(OpenStoryFromTheShelf(road));
  ASSERT_TRUE(UntilPageShown(road, 0));
  int page = -1;
  const auto& pages = Navigation()->CurrentStory->Pages;
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].Id == "video") page = static_cast<int>(i);
  ASSERT_GT(page, 0) << "the story has its film page";
  for (int index = 0; index < page; ++index) {
    ASSERT_TRUE(UntilPageShown(road, index));
    ASSERT_TRUE(TapNavigation(road, StoryActionType::GoToNextPage));
  }
  ASSERT_TRUE(UntilPageShown(road, page));
  road.Seconds(1.5f);
  EXPECT_SCREEN_OK(road);

  for (const bool byBack : {true, false}) {
    SCOPED_TRACE(byBack ? "closed by back" : "closed by Close");
    const StoryElementRenderer* moon = StoryPageRenderer::CurrentPageRenderer()->GetElementRenderer("moon-video");
    ASSERT_NE(moon, nullptr);
    ASSERT_TRUE(road.Tap(moon->GetTransform().Path()));
    ASSERT_TRUE(road.UntilActive(kClose, 5));
    ASSERT_TRUE(road.Until("the film plays", [] {
      const engine::FullScreenMovie* movie = engine::FullScreenMovie::Current();
      return movie && movie->Player() && movie->Player()->IsPlaying() && movie->Player()->Position() > 1.0f;
    }, 10));
    // The film fills the screen with its night sky, not a black or a still sheet.
    const auto frame = road.Picture();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame::NotFlat(road, *frame, frame::Of(std::string(kMovie) + "/Picture", 4), "the film", 0.8));
    const engine::Text* label = engine::FullScreenMovie::Current()->CloseButton()->Object().GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, language == "he" ? "סגירה" : "Close");
    {
      // The Close reads the child's way: in Hebrew from the top left corner, its cross after the word; the
      // other corner shows the film.
      const bool rightToLeft = language == "he";
      const frame::Region cross = frame::Of(std::string(kClose) + "/Face/Icon"),
                          word = frame::Of(std::string(kClose) + "/Face/Text");
      const frame::Region start{24, frame->Height() - 150, 240, 110}, end{frame->Width() - 264, frame->Height() - 150, 240, 110};
      const engine::Color32 coral = theme::palette::Coral;
      EXPECT_TRUE(frame::DrawnHere(road, *frame, rightToLeft ? start : end, coral, 0.6, "the Close in its corner"));
      EXPECT_TRUE(frame::NotDrawnHere(road, *frame, rightToLeft ? end : start, coral, 0.05, "the film in the other corner"));
      EXPECT_EQ(cross.x > word.x, rightToLeft) << "the cross comes " << (rightToLeft ? "after" : "before") << " the word";
    }
    EXPECT_SCREEN_OK(road);

    if (byBack) {
      ASSERT_TRUE(road.Key("Escape"));
    } else {
      ASSERT_TRUE(road.Tap(kClose));
    }
    ASSERT_TRUE(road.UntilGone(kMovie, 5));
    road.Seconds(1.0f);
    EXPECT_EQ(Navigation()->CurrentState, StoryNavigationStore::State::Page) << "still reading";
    EXPECT_EQ(Navigation()->CurrentPageIndex, page);
    EXPECT_EQ(road.ActiveSceneName(), "StoryPlayerScene");
  }

  // With no film over it, back leaves the story for the room.
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryVideoRoadTest, ::testing::Values("en", "he"));

}  // namespace
}  // namespace vta::test
