// The story player's logger and its overlay, and the shared sequence and component helpers.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/util/StoryPlayerUtils.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// Drives the logger component through its static calls, then the overlay that displays its
// messages, then the sequence, shuffle and component helpers. Messages go to whichever logger is
// current, which drops those below its level, writes the rest to the engine log and calls its
// listeners. A test therefore makes a logger before it expects output, and ticks game time where
// the overlay's fade is checked.
class StoryPlayerLoggerTest : public EngineFixture {
 protected:
  StoryPlayerLogger* MakeLogger() { return engine::SceneObject::Create("Logger")->AddComponent<StoryPlayerLogger>(); }
};

TEST_F(StoryPlayerLoggerTest, MessagesBelowTheLevelAreDroppedOthersArePrefixedAndReported) {
  StoryPlayerLogger::LogError("nobody listens");  // no logger yet: nothing happens
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "nobody listens"), 0);

  StoryPlayerLogger* logger = MakeLogger();
  std::vector<std::string> reported;
  // Listeners receive the bare message; the "StoryPlayer: " prefix appears only in the engine log.
  // The words "error", "warning" and "exception" are added by these lambdas to show which listener
  // ran.
  logger->OnError = [&](const std::string& m) { reported.push_back("error " + m); };
  logger->OnWarning = [&](const std::string& m) { reported.push_back("warning " + m); };
  logger->OnException = [&](const std::string& m) { reported.push_back("exception " + m); };

  // At the starting level debug is dropped and info passes. Info has no listener here, so five
  // calls leave only three entries in `reported`.
  StoryPlayerLogger::LogDebug("hidden detail");
  StoryPlayerLogger::LogInfo("page 2");
  StoryPlayerLogger::LogWarning("slow");
  StoryPlayerLogger::LogError("missing picture");
  StoryPlayerLogger::LogException("bad page");
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "hidden detail"), 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "StoryPlayer: page 2"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "StoryPlayer: slow"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "StoryPlayer: missing picture"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "StoryPlayer: bad page"), 1);
  EXPECT_EQ(reported, (std::vector<std::string>{"warning slow", "error missing picture", "exception bad page"}));

  StoryPlayerLogger::SetLogMinimumLevel(LogLevel::Debug);
  StoryPlayerLogger::LogDebug("hidden detail");
  // A debug message that passes the level is written at the engine's Info level.
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "StoryPlayer: hidden detail"), 1);
  StoryPlayerLogger::SetLogMinimumLevel(LogLevel::Error);
  StoryPlayerLogger::LogWarning("quiet");
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "quiet"), 0);

  // The logger made last is current; destroying it leaves none.
  StoryPlayerLogger* second = MakeLogger();
  EXPECT_EQ(StoryPlayerLogger::Current(), second);
  // The first logger still exists at this point, yet it does not become current again.
  engine::DestroyImmediate(&second->Object());
  EXPECT_EQ(StoryPlayerLogger::Current(), nullptr);
}

// On the test's clock "first" comes at 0 s and "second" at 2 s. At 5.5 s the overlay is still
// opaque because the second message restarted the wait; at 6.5 s, 4.5 s after it, the overlay has
// faded out.
TEST_F(StoryPlayerLoggerTest, TheOverlayShowsEachWarningForFourSecondsAfterTheLast) {
  StoryPlayerLogger* logger = MakeLogger();
  int heardElsewhere = 0;
  logger->OnError = [&](const std::string&) { ++heardElsewhere; };
  engine::SceneObject* root = engine::SceneObject::Create("LogOverlay");
  // The root starts inactive so that the check after two frames shows the overlay switching it on,
  // still transparent.
  root->SetActive(false);
  auto* overlay = engine::SceneObject::Create("Overlay")->AddComponent<StoryPlayerLogRenderer>();
  overlay->RendererRoot = root;
  overlay->Logger = logger;
  overlay->FadeRenderer = root->AddComponent<engine::CanvasGroup>();
  overlay->TextRenderer = root->AddComponent<engine::Text>();
  TickFrames(2);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_FLOAT_EQ(overlay->FadeRenderer->alpha, 0.0f);

  StoryPlayerLogger::LogError("first");
  TickSeconds(0.5f);
  EXPECT_FLOAT_EQ(overlay->FadeRenderer->alpha, 1.0f);
  EXPECT_EQ(overlay->TextRenderer->text, "first");
  TickSeconds(1.5f);
  StoryPlayerLogger::LogWarning("second");
  // No tick lies between the call and this check, so the text must change within the log call
  // itself.
  EXPECT_EQ(overlay->TextRenderer->text, "second");
  TickSeconds(3.5f);  // 5.5 s after the first, 3.5 s after the second
  EXPECT_FLOAT_EQ(overlay->FadeRenderer->alpha, 1.0f);
  TickSeconds(1.0f);
  EXPECT_FLOAT_EQ(overlay->FadeRenderer->alpha, 0.0f);
  // Listeners set before the overlay still hear.
  EXPECT_EQ(heardElsewhere, 1);
}

TEST(StoryPlayerUtils, SequenceOperations) {
  const std::vector<int> numbers = {3, 8, 5, 12};
  std::vector<int> doubledEvens;
  // The filter keeps 8 and 12 in their order, and the map doubles them to 16 and 24.
  for (int n : IEnumerableExtensions::Map(IEnumerableExtensions::Filter(numbers, [](int n) { return n % 2 == 0; }),
                                          [](int n) { return n * 2; }))
    doubledEvens.push_back(n);
  EXPECT_EQ(doubledEvens, (std::vector<int>{16, 24}));

  std::vector<std::pair<int, size_t>> visited;
  IEnumerableExtensions::ForEach(numbers, [&](int n, size_t i) { visited.emplace_back(n, i); });
  EXPECT_EQ(visited.back(), (std::pair<int, size_t>{12, 3}));

  // 8, 5 and 12 all match; the earliest in the sequence wins.
  EXPECT_EQ(IEnumerableExtensions::Find(numbers, [](int n) { return n > 4; }), 8);
  // Without a match the result is the type's default value, so a caller can't tell a missing item
  // from a stored 0.
  EXPECT_EQ(IEnumerableExtensions::Find(numbers, [](int n) { return n > 40; }), 0);
  const std::list<std::string> words = {"sun", "moon"};
  EXPECT_EQ(IEnumerableExtensions::Find(words, std::string("moon")), "moon");
  EXPECT_EQ(IEnumerableExtensions::Find(std::vector<std::string>{}, [](const std::string&) { return true; }), "");
  EXPECT_TRUE(IEnumerableExtensions::Any(numbers, [](int n) { return n == 5; }));
  // The predicate accepts anything, so the false result comes from the sequence being empty.
  EXPECT_FALSE(IEnumerableExtensions::Any(std::vector<int>{}, [](int) { return true; }));
}

TEST(StoryPlayerUtils, ShuffleMovesEveryItem) {
  engine::Random::InitState(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<char> items = {'a', 'b', 'c'};
    ListExtensions::Shuffle(items);
    const std::string order(items.begin(), items.end());
    // No item may stay where it was. Of the six orders of "abc", only "bca" and "cab" move all
    // three letters, and the fixed seed keeps the fifty rounds repeatable.
    EXPECT_TRUE(order == "bca" || order == "cab") << order;
  }
  // With two items the swap is the only order that moves both, so the result is certain; a single
  // item has nowhere to go and stays.
  std::vector<int> two = {1, 2};
  ListExtensions::Shuffle(two);
  EXPECT_EQ(two, (std::vector<int>{2, 1}));
  std::vector<int> one = {1};
  ListExtensions::Shuffle(one);
  EXPECT_EQ(one, (std::vector<int>{1}));
}

TEST_F(StoryPlayerLoggerTest, EnsureComponentAddsOnlyWhenMissingAndTouchAreasDrawNothing) {
  engine::SceneObject* object = engine::SceneObject::Create("Area");
  auto* image = SceneObjectExtensions::EnsureComponent<engine::Image>(*object);
  EXPECT_EQ(SceneObjectExtensions::EnsureComponent<engine::Image>(*object), image);

  engine::VertexHelper vh;
  engine::GraphicMesh::AddQuad(vh, {0, 0, 100, 100}, {0, 0, 1, 1}, engine::Color::White());
  // Makes sure there is something to remove, or the zero counts below would prove nothing.
  ASSERT_GT(vh.CurrentVertCount(), 0);
  DontRenderGraphic().ModifyMesh(vh);
  EXPECT_EQ(vh.CurrentVertCount(), 0);
  // The indices must go along with the vertices, since they would otherwise point at vertices that
  // no longer exist.
  EXPECT_EQ(vh.CurrentIndexCount(), 0);
  // On the object it empties the graphic's mesh while the graphic stays a touch target.
  object->AddComponent<DontRenderGraphic>();
  engine::GraphicMesh::Build(*image, vh);
  EXPECT_EQ(vh.CurrentVertCount(), 0);
  EXPECT_TRUE(image->raycastTarget);
}

}  // namespace
}  // namespace vta::test
