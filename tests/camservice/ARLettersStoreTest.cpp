// The Letters game's store: the question by level, the answer form and countdown, the play from the
// board to the celebration, the retry, the level up and the one switch to the fallback view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/TrackedActions.h"
#include "camservice/argames/ARGameActions.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "camservice/argames/letters/ARLettersStore.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "tests/camservice/CamServiceFixture.h"

namespace vta::test {
namespace {

// Plays the store through its states by dispatching the actions that the board, the cubes and the
// overlay would otherwise send, so none of those has to work here. Game() sets the child's level
// and loads a store, and ToGameLoop() sends the actions in the order the store's states expect
// them. The tests then click cubes by value, let time run and look at the state, the analytics and
// the child's record. Of these three questions only the first has a fact, and their answers cover
// two words, one word and a number.
constexpr const char* kQuestions = R"({"Question_1":"What colour is the owl?","Question_1_info":"Owls hunt at night.",
  "Question_1_answer":"RED SUN","Question_2":"How many?","Question_2_info":"","Question_2_answer":"HELLO",
  "Question_3":"Which number?","Question_3_info":"","Question_3_answer":"12"})";

// `recorder` listens in two places: Of() and Count() read dispatched actions, while Events() and
// EventCount() read what the store passes on to its own observers.
class ARLettersStoreTest : public CamServiceFixture {
 protected:
  // A Letters game for a child at `level` (no record at all when negative).
  ARLettersStore& Game(int level, const std::string& params = kQuestions) {
    // The record must be in place before the store loads, since its level picks the question. Four
    // stars are given so that a level up can be seen as the fifth.
    if (level >= 0) {
      auto record = std::make_shared<ChildSurpriseData>();
      record->Level = level;
      record->Stars = 4;
      Dispatch(std::make_shared<SPUpdateSurpriseData>(kSurprise, record));
    }
    auto* store = engine::SceneObject::Create("Letters")->AddComponent<ARLettersStore>();
    auto data = std::make_shared<SurpriseLoadResult>();
    data->SurpriseID = kSurprise;
    data->GameType = ARGameType::Letters;
    data->GameParams = params;
    // The callback counts how often the game reports its end, which should come after the
    // celebration and not with the last letter.
    store->Load(true, data, [this] { ++completions; }, nullptr);
    Frames(3);
    // The recorder joins the store only after its first frames, so events from loading are not
    // among those it holds.
    store->RegisterObserver(&recorder);
    return *store;
  }
  void Send(Flux::ActionPtr action) { Dispatch(std::move(action)); }
  // From the board to the game loop.
  void ToGameLoop() {
    board = engine::SceneObject::Create("Board")->AddComponent<ARGameEnvironment>();
    // The order matters: the store takes each action in the state it belongs to. For a question
    // without a fact it is already at the question when ARLettersFactsShown arrives, and the later
    // actions still carry it to the game loop.
    Send(std::make_shared<ARLettersRegisterEnvProperties>(board));
    Send(std::make_shared<ARLettersCubesSpawned>());
    Send(std::make_shared<ARLettersFactsShown>());
    Send(std::make_shared<ARLettersQuestionShown>());
    Send(std::make_shared<ARLettersOnboardingComplete>());
  }
  // Gives the verdict on each click in the order the store reached them.
  std::vector<bool> Results() const {
    std::vector<bool> found;
    for (const auto& r : recorder.Events<ARLettersCubeClickedResult>()) found.push_back(r->IsValid);
    return found;
  }

  ARGameEnvironment* board = nullptr;
  int completions = 0;
};

TEST_F(ARLettersStoreTest, TheAnswerDecidesTheFormAndTheLevelTheQuestionAndItsTime) {
  EXPECT_EQ(ARLettersStore::ModeOf("#3FA9F5"), LetterGameMode::Color);
  EXPECT_EQ(ARLettersStore::ModeOf("12"), LetterGameMode::Number);
  // Digits mixed with letters make a word, and so does an empty answer.
  for (const char* word : {"12A", "A1", "CAT", ""}) EXPECT_EQ(ARLettersStore::ModeOf(word), LetterGameMode::Word) << word;

  struct Case {
    int level;
    const char* answer;
    LetterGameMode mode;
    float seconds;
  };
  // A child with no record is treated as at level 0, with no countdown. HELLO at level 1 has 5 x
  // 20 = 100 s. Level 3 comes back to the first question with less time: seven characters, the
  // space included, at 15 s make 105 s.
  for (const Case& c : {Case{-1, "RED SUN", LetterGameMode::Word, 0}, Case{0, "RED SUN", LetterGameMode::Word, 0},
                        Case{1, "HELLO", LetterGameMode::Word, 100}, Case{2, "12", LetterGameMode::Number, 15},
                        Case{3, "RED SUN", LetterGameMode::Word, 105}}) {
    ARLettersStore& store = Game(c.level);
    EXPECT_EQ(store.CurrentLevelData->QuestionAnswer, c.answer) << c.level;
    EXPECT_EQ(store.GameMode, c.mode) << c.level;
    EXPECT_FLOAT_EQ(store.TotalGameTime, c.seconds) << c.level;
    // A word is asked for letter by letter, so the first value is its first letter; a number or
    // colour is asked for whole.
    EXPECT_EQ(store.CurrentValue, c.mode == LetterGameMode::Word ? std::string(1, c.answer[0]) : c.answer);
    EXPECT_EQ(store.GameState, LettersGameState::SpawnEnvironment);
    engine::Destroy(&store.Object());
    Frames(1);
  }
  // The game and its loading are told to analytics as played in AR.
  ASSERT_FALSE(recorder.Of<ARTrackGame>().empty());
  EXPECT_FALSE(recorder.Of<ARTrackGame>()[0]->Fallback);
}

TEST_F(ARLettersStoreTest, AWordIsFoundLetterByLetterThenCelebratedAndTheChildLevelsUp) {
  ARLettersStore& store = Game(0);
  ToGameLoop();
  EXPECT_EQ(store.GameState, LettersGameState::GameLoop);
  // The wrong X leaves the word where it was, and the small r counts as R. All four clicks carry
  // id 1, so the value alone decides.
  for (const char* cube : {"X", "r", "E", "D"}) Send(std::make_shared<ARLettersCubeClicked>(1, cube));
  EXPECT_EQ(Results(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(store.CurrentValue, "S");  // the space is stepped over
  EXPECT_FALSE(store.IsGameCompleted());
  for (const char* cube : {"S", "U", "N"}) Send(std::make_shared<ARLettersCubeClicked>(2, cube));
  EXPECT_EQ(store.GameState, LettersGameState::GameCompleted);
  EXPECT_TRUE(store.IsGameCompleted());
  RunFor(30.0f);  // no countdown at level 0
  EXPECT_EQ(store.GameState, LettersGameState::GameCompleted);

  // Game() itself dispatched an SPUpdateSurpriseData for the starting record, so it has to be
  // cleared before the store's own update is counted.
  recorder.Clear();
  Send(std::make_shared<ARLettersGameCompleted>());
  EXPECT_EQ(store.GameState, LettersGameState::Celebration);
  EXPECT_EQ(Analytics(), std::vector<std::string>{"ARGame/Letters/Completed"});
  const auto updates = recorder.Of<SPUpdateSurpriseData>();
  ASSERT_EQ(updates.size(), 1u);
  // The level goes from 0 to 1 and the stars from 4 to 5.
  EXPECT_EQ(updates[0]->ChildData->Level, 1);
  EXPECT_EQ(updates[0]->ChildData->Stars, 5);
  EXPECT_TRUE(updates[0]->ChildData->JustUnlocked);
  EXPECT_TRUE(updates[0]->ChildData->IsVisible);
  EXPECT_EQ(completions, 0);
  RunFor(9.0f);  // the board's celebration ends the game
  EXPECT_EQ(completions, 1);
}

// White space has no cubes: a run of it, before, between or after the words, is stepped over whole, so
// the answer can always be finished by its letters.
TEST_F(ARLettersStoreTest, AnAnswerWithRunsOfWhiteSpaceIsFinishedByItsLetters) {
  struct Case {
    const char* answer;  // as the catalog's JSON writes it
    const char* letters;
  };
  // The last answer holds a backslash and a t, which the JSON parser turns into a tab, so its run
  // mixes spaces with a tab.
  for (const Case& c : {Case{"RED  SUN", "REDSUN"}, Case{"CAT ", "CAT"}, Case{" OWL", "OWL"}, Case{"A \\t B", "AB"}}) {
    SCOPED_TRACE(c.answer);
    ARLettersStore& store = Game(0, std::string(R"({"Question_1":"Which?","Question_1_answer":")") + c.answer + "\"}");
    ToGameLoop();
    for (char letter : std::string(c.letters)) {
      // Checked before each click: a space at the start must be skipped on loading, one in the
      // middle right after the letter before it. After "CAT " the trailing space must not keep the
      // game open.
      EXPECT_EQ(store.CurrentValue, std::string(1, letter));
      Send(std::make_shared<ARLettersCubeClicked>(1, std::string(1, letter)));
    }
    EXPECT_TRUE(store.IsGameCompleted());
    EXPECT_EQ(store.GameState, LettersGameState::GameCompleted);
    engine::Destroy(&store.Object());
    Frames(1);
  }
}

TEST_F(ARLettersStoreTest, ANumberOrColourLevelEndsWithItsOneCubeAndAHighLevelLeavesTheRecord) {
  ARLettersStore& store = Game(3, R"({"Question_1_answer":"#3FA9F5","Question_1":"Which colour?"})");
  ToGameLoop();
  EXPECT_EQ(store.GameState, LettersGameState::GameLoop);  // no fact: straight to the question
  // The colour is matched without regard to case, and this one click finishes the game.
  Send(std::make_shared<ARLettersCubeClicked>(4, "#3fa9f5"));
  EXPECT_TRUE(store.IsGameCompleted());
  // Without this the record that Game() dispatched would be found below and hide whether the store
  // wrote one.
  recorder.Clear();
  Send(std::make_shared<ARLettersGameCompleted>());
  EXPECT_TRUE(recorder.Of<SPUpdateSurpriseData>().empty());
  // Sent by hand, this ends the game at once instead of after the board's celebration.
  Send(std::make_shared<ARFinalAnimationComplete>());
  EXPECT_EQ(completions, 1);
}

TEST_F(ARLettersStoreTest, WhenTheTimeRunsOutTheSameQuestionIsPlayedAgain) {
  ARLettersStore& store = Game(1);  // HELLO: 100 s
  ToGameLoop();
  Send(std::make_shared<ARLettersCubeClicked>(1, "H"));
  // The countdown begins with the game loop, so 99 s are just inside the 100 s and the next 1.5 s
  // run past them.
  RunFor(99.0f);
  EXPECT_EQ(store.GameState, LettersGameState::GameLoop);
  RunFor(1.5f);
  ASSERT_EQ(store.GameState, LettersGameState::Retry);
  Send(std::make_shared<ARLettersCubeClicked>(2, "E"));  // ignored until the retry
  // In Retry neither a click nor a new set of cubes moves the game; only ARLettersGameRetry does.
  Send(std::make_shared<ARLettersCubesSpawned>());
  EXPECT_EQ(store.GameState, LettersGameState::Retry);
  Send(std::make_shared<ARLettersGameRetry>());
  EXPECT_EQ(store.GameState, LettersGameState::SpawnEnvironment);
  EXPECT_EQ(recorder.EventCount<ARLettersGameRetry>(), 1);
  // The H found earlier is forgotten and the level stays the same, so the child gets the same word
  // from its start.
  EXPECT_EQ(store.WordIndex, 0);
  EXPECT_EQ(store.CurrentValue, "H");
  EXPECT_EQ(store.CurrentLevelData->Level, 1);
  ToGameLoop();
  // Sixty seconds fit into a fresh 100 s; time carried over from the first round would have ended
  // the game.
  RunFor(60.0f);  // the countdown starts anew
  EXPECT_EQ(store.GameState, LettersGameState::GameLoop);
}

TEST_F(ARLettersStoreTest, TheSwitchToTheFallbackViewIsAskedForOnce) {
  for (bool automatic : {true, false}) {
    recorder.Clear();
    ARLettersStore& store = Game(0);
    Send(std::make_shared<ARSwitchToFallback>(automatic, automatic ? "OutOfFocus" : ""));
    // The second request comes while the first is under way and adds nothing to analytics. An
    // automatic switch carries its reason in the name, a user's has none.
    Send(std::make_shared<ARSwitchToFallback>(false, ""));
    EXPECT_TRUE(store.IsSwithingToFallback);
    EXPECT_EQ(Analytics(), std::vector<std::string>{automatic ? "ARGame/ARtoFallback_Auto_OutOfFocus/"
                                                              : "ARGame/ARtoFallback_User/"});
    engine::Destroy(&store.Object());
    Frames(1);
  }
}

}  // namespace
}  // namespace vta::test
