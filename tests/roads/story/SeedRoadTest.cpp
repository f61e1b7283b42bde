// random.seed decides what the app draws: the story quiz's order of answers and then the parent gate's
// numbers come out the same in two runs on one seed, and another seed draws another quiz.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/RectTransformUtility.h"
#include "storygames/quiz/QuizGameRenderer.h"
#include "storyplayer/model/Story.h"
#include "tests/roads/story/StoryRoad.h"

namespace vta::test {
namespace {

class SeedRoad : public StoryRoad {
 protected:
  struct Draws {
    std::string quiz;  // the answers as they stand from left to right
    std::string gate;  // the three number words
  };

  // A first start on `seed`: the story to its quiz page by Next, the answers read as they stand, Close,
  // then the play room's parents' button and the gate's words read.
  Result Run(Road& road, Draws& draws) {
    if (auto open = OpenStoryFromTheShelf(road); !open) return open;
    for (int page = 0; page < 2; ++page) {
      if (auto shown = UntilPageShown(road, page); !shown) return shown;
      if (auto next = TapNavigation(road, StoryActionType::GoToNextPage); !next) return next;
    }
    if (auto shown = UntilPageShown(road, 2); !shown) return shown;
    QuizGameRenderer* quiz = nullptr;
    if (auto ready = road.Until("the quiz's answers stand", [&] {
          quiz = engine::FindObjectOfType<QuizGameRenderer>();
          if (!quiz) return false;
          int shown = 0;
          for (const auto& control : quiz->Controls())
            if (control && control->Object().ActiveInHierarchy() && control->Answer()) ++shown;
          return shown >= 3;
        }, 10);
        !ready)
      return ready;
    std::vector<std::pair<float, std::string>> answers;
    for (const auto& control : quiz->Controls())
      if (control && control->Object().ActiveInHierarchy() && control->Answer())
        answers.emplace_back(engine::RectTransformUtility::ScreenCenterOf(control->Object()).x, control->Answer()->Answer);
    std::sort(answers.begin(), answers.end());
    for (const auto& [x, answer] : answers) draws.quiz += answer + " ";
    if (auto closed = TapNavigation(road, StoryActionType::ExitStory); !closed) return closed;
    if (auto room = road.UntilScene("PlayRoomScene", 20); !room) return room;
    if (auto tapped = road.Tap("PlayRoomCanvas/Buttons/ParentsButton", 15); !tapped) return tapped;
    const std::string words = "Templates/ParentGate/Root/Gate/Numbers/Number";
    if (auto open = road.UntilActive(words + "2", 5); !open) return open;
    for (int i = 0; i < 3; ++i) draws.gate += road.ShownText(words + std::to_string(i)) + " ";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(SeedRoad, OneSeedDrawsTheSameQuizAndGateAnotherSeedAnotherQuiz) {
  auto onSeed = [](uint32_t seed) {
    RoadOptions options;
    options.randomSeed = seed;
    return options;
  };
  // Each run is a first start on fresh folders; the test's own folders take the last.
  const RoadFolders one = RoadFolders::Fresh(), two = RoadFolders::Fresh();
  Draws first, again, other;
  const Result ran = Run(StartOn(one, onSeed(3)), first);
  const Result ranAgain = ran ? Run(StartOn(two, onSeed(3)), again) : ran;
  one.Remove();
  const Result ranOther = ranAgain ? Run(Start(onSeed(5)), other) : ranAgain;
  two.Remove();
  ASSERT_TRUE(ran);
  ASSERT_TRUE(ranAgain);
  EXPECT_EQ(first.quiz, again.quiz);
  EXPECT_EQ(first.gate, again.gate);
  // A quiz reseeded from the clock would stand alike whatever the seed.
  ASSERT_TRUE(ranOther);
  EXPECT_NE(first.quiz, other.quiz) << first.quiz;
}

}  // namespace
}  // namespace vta::test
