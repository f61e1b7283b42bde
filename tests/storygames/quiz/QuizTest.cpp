// The quiz game hosted on a game page: the section's record, the question flow of the store (extra
// information between a correct answer and the next question, the win after the last question), and the
// screen's buttons: shuffled, tapped once each, blocked while anything moves, clean when they come back
// from their pool, and laid out right to left in Arabic and Hebrew.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/device/system/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/io/Json.h"
#include "engine/ui/Image.h"
#include "storygames/quiz/QuizGameDriver.h"
#include "storygames/quiz/QuizGameRenderer.h"
#include "storygames/quiz/QuizGameStore.h"
#include "storygames/quiz/QuizTemplate.h"
#include "storygames/quiz/StoryQuizGame.h"
#include "storyplayer/games/StoryGameRegistry.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/text/StoryPlayerUIText.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

// A section of the given questions: {question, correct, wrong answers..., extra information}.
struct Question {
  std::string text, correct;
  // May be empty, in which case the question has a single button.
  std::vector<std::string> wrong;
  // When empty, the store goes straight on after a correct answer instead of showing an
  // information stage.
  std::string extra;
};

// The texts are pasted in without escaping, so a quote or backslash in them would break the JSON.
// The extra members go in after the closed question array, so the argument must start with a
// comma.
std::string Section(const std::vector<Question>& questions, const std::string& more = "") {
  std::string json = R"({"AnswerImage": {"URL": "/answer.png"}, "QuizzTitle": {"Value": "Title"}, "Questions": [)";
  for (size_t i = 0; i < questions.size(); ++i) {
    const Question& q = questions[i];
    json += std::string(i ? "," : "") + R"({"Question": {"Value": ")" + q.text + R"("}, "CorrectAnswer": {"Value": ")" +
            q.correct + R"("}, "OtherAnswers": [)";
    // The comma is written before each item except the first, so an empty list yields a valid
    // empty array.
    for (size_t w = 0; w < q.wrong.size(); ++w) json += std::string(w ? "," : "") + R"({"Value": ")" + q.wrong[w] + R"("})";
    json += R"(], "ExtraInfo": {"Value": ")" + q.extra + R"("}})";
  }
  return json + "]" + more + "}";
}

class QuizTest : public StoryGameFixture {
 protected:
  QuizGameStore* Play(const std::vector<Question>& questions) {
    // The record is kept in a fixture member so that it outlives this call while the hosted game
    // runs.
    section = StoryQuizGame::Read(engine::JsonNode::Parse(Section(questions)));
    Host(*section);
    QuizGameStore* store = QuizGameStore::Instance();
    const std::pair<engine::Signal<>*, const char*> events[] = {
        {&store->OnCorrectAnswer, "correct"},         {&store->OnWrongAnswer, "wrong"},
        {&store->OnNextQuestion, "next"},             {&store->OnExtraInfoStartedShowing, "extra"},
        {&store->OnExtraInfoFinishedShowing, "extra done"}, {&store->OnGameEnded, "won"}};
    // The connections are made after hosting, so signals sent while the game is being set up are
    // not in heard. The name is copied into the handler because the events array is gone once this
    // method returns.
    for (const auto& [signal, name] : events) signal->Connect([this, name = std::string(name)] { heard.push_back(name); });
    return store;
  }

  // An error in the log fails a test even when its own checks pass. The log is read before the
  // base tear-down, so messages from the tear-down itself are not counted.
  void TearDown() override {
    for (const auto& entry : Logged())
      if (entry.level >= engine::LogLevel::Error) ADD_FAILURE() << entry.message;
    StoryGameFixture::TearDown();
  }

  // Looks the screen up on every call, so it finds the current one after leaving and hosting
  // again. The callers dereference the result, so a game must be on screen.
  QuizGameRenderer* Screen() const { return engine::FindObjectOfType<QuizGameRenderer>(); }

  // The question has slid in (0.6 s for the first one, 1.1 s later).
  void Arrive(float seconds = 0.7f) {
    // A failed assertion here only leaves this helper; the calling test carries on.
    TickSeconds(seconds);
    ASSERT_FALSE(Screen()->Blocked());
  }

  // Returns the first match, so it cannot tell two answers with the same text apart. It gives null
  // if no button carries the text.
  QuizAnswerControl* Button(const std::string& text) const {
    for (const auto& control : Screen()->Controls())
      if (control->Answer()->Answer == text) return control.Get();
    return nullptr;
  }
  // Searches by the answer's flag because the buttons are shuffled and their position says
  // nothing.
  QuizAnswerControl* CorrectButton() const {
    for (const auto& control : Screen()->Controls())
      if (control->Answer()->IsValid) return control.Get();
    return nullptr;
  }
  std::string QuestionText() const { return Screen()->m_QuizDescription->BaseText(); }

  std::unique_ptr<StoryQuizGame> section;
  std::vector<std::string> heard;
};

TEST(StoryQuizGameTest, SectionBuildsItsRecordAndListsItsResources) {
  struct Case {
    std::string more;
    std::string continueText;
    size_t images, sounds;
  } cases[] = {
      {"", "Continue", 1, 0},
      {R"(, "ContinueText": {"Value": "Go on"}, "QuestionImage": {"URL": "/q.png"},
           "VictorySoundEffect": {"URL": "/win.wav"}, "WrongAnswerSoundEffect": {"URL": "/no.wav"})",
       "Go on", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.continueText);
    // The first question repeats its correct text among the wrong answers, and the second has no
    // wrong answers at all.
    auto game = StoryQuizGame::Read(
        engine::JsonNode::Parse(Section({{"Q1", "Yes", {"No", "Yes"}, "Why"}, {"Q2", "Only", {}, ""}}, c.more)));
    EXPECT_EQ(game->GameType(), StoryGameType::Quizz);
    EXPECT_EQ(game->OnGameLost().Type, StoryActionType::None);
    EXPECT_EQ(game->ImageResources().size(), c.images);
    // The list points into the record itself, so it is valid only as long as the section is.
    EXPECT_EQ(game->ImageResources()[0], &game->AnswerImage);
    ASSERT_EQ(game->AudioResources().size(), c.sounds);
    // Without sounds the list is empty, and indexing it would be out of bounds.
    if (c.sounds) {
      EXPECT_EQ(game->AudioResources()[0]->URL, "/win.wav");
    }
    EXPECT_EQ(game->TextsAttributes().size(), 3u);
    auto params = game->BuildParams();
    EXPECT_EQ(params->ContinueText, c.continueText);
    EXPECT_EQ(params->QuizTitle, "Title");
    // The section sets none of these layout and timing values, so the four checks from here on pin
    // the defaults.
    EXPECT_FLOAT_EQ(params->TransitionDelay, 0.5f);
    EXPECT_FLOAT_EQ(params->FadeDelay, 0.3f);
    EXPECT_FLOAT_EQ(params->QuestionPanelMinHeight, 550);
    EXPECT_EQ(params->AnswerPanelPadding, 20);
    ASSERT_EQ(params->Quiz.size(), 2u);
    const QuizData& first = params->Quiz[0];
    EXPECT_EQ(first.QuizText, "Q1");
    EXPECT_EQ(first.ExtraInfo, "Why");
    // The record lists the correct answer first and the others in their given order: Yes, No, Yes.
    // The last one has the right text but is still a wrong answer.
    ASSERT_EQ(first.AnswerList.size(), 3u);
    EXPECT_TRUE(first.AnswerList[0]->IsValid);
    EXPECT_FALSE(first.AnswerList[2]->IsValid);
    EXPECT_EQ(first.AnswerList[0]->Answer, first.AnswerList[2]->Answer) << "same text, two answers";
    EXPECT_EQ(params->Quiz[1].AnswerList.size(), 1u);
  }
}

TEST_F(QuizTest, TheRegistryReadsTheQuizPageAndTellsTheSectionItsPage) {
  Story story;
  engine::json::Read(engine::JsonNode::Parse(R"({"Pages": [{"Type": 1, "GameType": 3, "QuizzGame": )" +
                                                 Section({{"Q", "A", {"B"}, ""}}) + "}]}"),
                     story);
  auto read = StoryGameRegistry::ReadSection(story.Pages[0]);
  auto* quiz = dynamic_cast<StoryQuizGame*>(read.get());
  ASSERT_NE(quiz, nullptr);
  // The section keeps the address of the page, not a copy, so the story and its page list must
  // stay in place while the section is used.
  EXPECT_EQ(quiz->Page, &story.Pages[0]);
  EXPECT_EQ(quiz->Questions.size(), 1u);
}

TEST_F(QuizTest, QuestionsRunInOrderWithExtraInformationBetweenTheCorrectAnswerAndTheNext) {
  // The two questions take the two paths: the first leads directly to the next, the second passes
  // through its extra information before the win.
  QuizGameStore* store = Play({{"First", "Right", {"Wrong"}, ""}, {"Second", "Yes", {}, "Because"}});
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  EXPECT_TRUE(Screen()->Blocked()) << "the first question is sliding in";
  Arrive();
  EXPECT_EQ(QuestionText(), "First");
  EXPECT_EQ(Screen()->m_QuizTitle->BaseText(), "Title");
  ASSERT_EQ(Screen()->Controls().size(), 2u);

  // The counter is compared with its value from before the tap, so earlier vibrations don't
  // matter.
  const int vibrations = engine::Input::VibrationCount();
  Button("Wrong")->OnClick();
  Button("Wrong")->OnClick();  // a wrong answer answers once
  EXPECT_EQ(heard, std::vector<std::string>{"wrong"});
  EXPECT_EQ(engine::Input::VibrationCount(), vibrations + 1);
  // 0.35 s is just past the 0.3 s default fade. The wrong button ends transparent and at half size
  // but stays in the list, so it can still be looked up.
  TickSeconds(0.35f);
  EXPECT_NEAR(Button("Wrong")->BackImage->color.a, 0, 1e-3);
  EXPECT_NEAR(Button("Wrong")->BackImage->GetTransform().LocalScale().x, 0.5f, 1e-3);
  EXPECT_FALSE(Screen()->Blocked()) << "a wrong answer blocks nothing";

  heard.clear();
  CorrectButton()->OnClick();
  CorrectButton()->OnClick();
  EXPECT_EQ(heard, std::vector<std::string>{"correct"});
  EXPECT_TRUE(Screen()->Blocked()) << "no other answer can be tapped";
  // The store waits one second after a correct answer. At 0.95 s the index is still 0, and at 1.05
  // s the next question has been announced.
  TickSeconds(0.95f);
  EXPECT_EQ(store->CurrentQuiz, 0);
  TickSeconds(0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"correct", "next"}));
  // Covers the 1.1 s slide of a later question, which takes longer than the first one's.
  TickSeconds(1.2f);
  EXPECT_EQ(QuestionText(), "Second");
  ASSERT_EQ(Screen()->Controls().size(), 1u) << "a question without other answers shows one button";
  EXPECT_FALSE(Screen()->Blocked());

  heard.clear();
  CorrectButton()->OnClick();
  // Again just past the one-second wait, but this question has extra information, so "extra" is
  // heard and not "won".
  TickSeconds(1.05f);
  EXPECT_EQ(heard, (std::vector<std::string>{"correct", "extra"}));
  EXPECT_TRUE(store->ShowingExtraInfo());
  // The default transition of 0.5 s, two fades of 0.3 s and a small margin bring the information
  // on screen and clear the buttons.
  TickSeconds(0.5f + 0.3f + 0.3f + 0.1f);
  EXPECT_EQ(QuestionText(), "Because");
  EXPECT_TRUE(Screen()->Controls().empty());
  EXPECT_FALSE(Screen()->Blocked()) << "the extra information is unblocked";
  // Counted from the tap, this is 1.05 + 1.2 + 2.7 = 4.95 s, and the game still plays. At 5.25 s
  // it has closed, so the two checks bracket the end of the information.
  TickSeconds(2.7f);
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  TickSeconds(0.3f);
  EXPECT_EQ(heard, (std::vector<std::string>{"correct", "extra", "extra done", "won"}));
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_TRUE(Screen()->Blocked()) << "stays blocked while the story moves on";
  // The story's action follows the win with a delay, and it is performed once.
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
}

TEST_F(QuizTest, ActionsOutsideThePlayChangeNothing) {
  QuizGameStore* store = Play({{"Only", "Yes", {}, ""}});
  auto& dispatcher = StoryPlayerDispatcher::Instance();
  // Forcing the state back from Playing shows that the store checks it before acting. Dispatching
  // runs the handlers at once, so heard can be checked without a tick.
  store->GameState = MiniGameState::Ready;
  dispatcher.Dispatch(std::make_shared<QUIZ_CORRECT_ANSWER>());
  dispatcher.Dispatch(std::make_shared<QUIZ_NEXT_QUESTION>());
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(store->CurrentQuiz, 0);
  store->StartGame();
  // The index moves from 0 to 1, which equals the number of questions, so the game is won and
  // OnNextQuestion stays silent.
  dispatcher.Dispatch(std::make_shared<QUIZ_NEXT_QUESTION>());
  EXPECT_EQ(heard, std::vector<std::string>{"won"}) << "one question without extra information: no next question";
  // Once the game is won, further actions are dropped: the index stays at 1 and no second win is
  // sent.
  dispatcher.Dispatch(std::make_shared<QUIZ_NEXT_QUESTION>());
  dispatcher.Dispatch(std::make_shared<QUIZ_WRONG_ANSWER>());
  EXPECT_EQ(heard, std::vector<std::string>{"won"});
  EXPECT_EQ(store->CurrentQuiz, 1);
}

TEST_F(QuizTest, AnswersComeInVaryingOrdersAndSameTextsStayDistinct) {
  std::set<std::string> orders;
  for (int visit = 0; visit < 12; ++visit) {
    // The order is seeded from the wall clock at each question.
    engine::Clock::SetFixed(1'800'000'000'000 + visit * 7919);
    Play({{"Q", "a", {"b", "c", "d", "e"}, ""}});
    Arrive();
    std::string order;
    for (const auto& control : Screen()->Controls()) order += control->Answer()->Answer;
    orders.insert(order);
    // The game has to be left before the next visit hosts a new one, and the recorded events are
    // cleared so that visits don't mix.
    Leave();
    heard.clear();
  }
  // Five answers have 120 orders, so two visits may well repeat one. Asking for more than one
  // order over twelve visits allows that and still catches a fixed order.
  EXPECT_GT(orders.size(), 1u);

  Play({{"Twins", "same", {"same"}, ""}});
  Arrive();
  QuizAnswerControl* wrong = nullptr;
  // Both buttons read "same", so the wrong one can only be found by its flag.
  for (const auto& control : Screen()->Controls())
    if (!control->Answer()->IsValid) wrong = control.Get();
  ASSERT_NE(wrong, nullptr);
  wrong->OnClick();
  // The answer is judged by its own record. Comparing texts would have counted this tap as
  // correct.
  EXPECT_EQ(heard, std::vector<std::string>{"wrong"});
  EXPECT_FALSE(Screen()->Blocked());
}

TEST_F(QuizTest, ButtonsBackFromThePoolShowNoLeftoverMarkAndAreOpaque) {
  Play({{"One", "Yes", {"No"}, ""}, {"Two", "Yes", {"No"}, ""}});
  Arrive();
  QuizAnswerControl* wrong = Button("No");
  // Leaves both kinds of trace before the buttons go back: a wrong one faded out at half size and
  // a correct one with its tick.
  wrong->OnClick();
  CorrectButton()->OnClick();
  EXPECT_TRUE(CorrectButton()->CorrectAnswerImage->Object().ActiveSelf()) << "the tick shows";
  // One second of waiting plus the slide of the second question. The assertion after it makes sure
  // the buttons examined belong to that question.
  TickSeconds(1.0f + 1.2f);
  ASSERT_EQ(QuestionText(), "Two");
  for (const auto& control : Screen()->Controls()) {
    SCOPED_TRACE(control->Answer()->Answer);
    EXPECT_FALSE(control->CorrectAnswerImage->Object().ActiveSelf());
    EXPECT_FALSE(control->WrongAnswerImage->Object().ActiveSelf());
    // The earlier wrong tap took a button to alpha 0 and scale 0.5, so these values hold only if
    // reuse restores them.
    EXPECT_NEAR(control->BackImage->color.a, 1, 1e-3);
    EXPECT_NEAR(control->AnswerText->color.a, 1, 1e-3);
    EXPECT_NEAR(control->BackImage->GetTransform().LocalScale().x, 1, 1e-3);
    // The earlier taps also used up the single click of both buttons, so that state has to be
    // reset along with the looks.
    EXPECT_TRUE(control->CanClick());
    EXPECT_FALSE(control->Validated());
  }
}

TEST_F(QuizTest, ArabicAndHebrewLayTheTextsOutRightToLeft) {
  struct Case {
    StoryLanguage language;
    bool rtl;
  } cases[] = {{StoryLanguage::Arabic, true}, {StoryLanguage::Hebrew, true}, {StoryLanguage::English, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    auto context = std::make_shared<StoryPlayContext>();
    context->Language = c.language;
    // The language is in place before the game is hosted, so the screen is built under it. Leaving
    // at the end of each round gives the next language a new screen.
    StoryPlayContext::SetCurrent(context);
    Play({{"Q", "A", {"B"}, ""}});
    Arrive();
    EXPECT_EQ(Screen()->m_QuizTitle->IsRTL, c.rtl);
    EXPECT_EQ(Screen()->m_QuizDescription->IsRTL, c.rtl);
    for (const auto& control : Screen()->Controls()) EXPECT_EQ(control->AnswerText->IsRTL, c.rtl);
    Leave();
  }
  // The current context is shared beyond this test, so a default one replaces the last language
  // for the tests that follow.
  StoryPlayContext::SetCurrent(std::make_shared<StoryPlayContext>());
}

TEST_F(QuizTest, RealTapsOnTheScreenAnswer) {
  QuizGameStore* store = Play({{"Q", "A", {"B"}, ""}});
  Arrive();
  // The question has arrived, but the buttons are still growing, and a tap needs them at a size
  // that can be hit.
  TickSeconds(0.6f);  // the buttons have popped in
  // Goes through the input system by the button's path, unlike the direct OnClick calls elsewhere,
  // so something lying over the button would be noticed.
  Tap(CorrectButton()->GetTransform().Path());
  EXPECT_EQ(heard, std::vector<std::string>{"correct"});
  // The only question has no extra information, so the game closes right after the one-second
  // wait.
  TickSeconds(1.1f);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
}

TEST_F(QuizTest, TheSampleStorysQuizPagePlaysToTheNextPage) {
  const auto text = engine::Files::ReadText(engine::Application::StreamingAssetsPath() + "/Stories/LittleMoon/story.json");
  ASSERT_TRUE(text.has_value());
  Story story;
  engine::json::Read(engine::JsonNode::Parse(*text), story);
  // Stays null if the story has no quiz page. With several, the last one is taken, as the loop
  // does not stop at a match.
  const StoryPage* quizPage = nullptr;
  for (const StoryPage& page : story.Pages)
    if (page.IsGame() && page.IsQuizzGame()) quizPage = &page;
  ASSERT_NE(quizPage, nullptr);
  // The section is owned here and handed to the host by reference, so it has to live to the end of
  // the test.
  std::unique_ptr<IStoryGame> read = StoryGameRegistry::ReadSection(*quizPage);
  ASSERT_NE(read, nullptr);
  Host(*read);
  QuizGameStore* store = QuizGameStore::Instance();
  ASSERT_EQ(store->Quiz.size(), 1u);
  // Play is not used here, so this is the only signal connected and "correct" does not show up in
  // heard.
  store->OnExtraInfoStartedShowing.Connect([this] { heard.push_back("extra"); });
  Arrive();
  EXPECT_EQ(Screen()->Controls().size(), 3u);
  TickSeconds(0.6f);
  Tap(CorrectButton()->GetTransform().Path());
  // The wait of 1.0 s, the transition of 0.5 s and two fades of 0.3 s, with 0.1 s to spare: 2.2 s
  // until the information can be read.
  TickSeconds(1.0f + 0.5f + 0.6f + 0.1f);
  EXPECT_EQ(heard, std::vector<std::string>{"extra"});
  EXPECT_EQ(QuestionText(), "Stars are suns, very far away.");
  // Three seconds of reading time, then 1.6 s for the story to perform its action.
  TickSeconds(3.0f + 1.6f);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
}

TEST_F(QuizTest, TheDeveloperDriverRunsAGeneratedQuizWithoutAStory) {
  // Checks a separately generated quiz. The correct answer comes first in the data, with two to
  // four wrong ones behind it.
  for (const QuizData& question : QuizGameDriver::GenerateQuiz()) {
    EXPECT_GE(question.AnswerList.size(), 3u);
    EXPECT_LE(question.AnswerList.size(), 5u);
    EXPECT_TRUE(question.AnswerList[0]->IsValid);
    EXPECT_EQ(question.AnswerList[0]->Answer, "A: 0 True");
    EXPECT_EQ(question.AnswerList[1]->Answer, "A: 1 False");
  }
  auto* driver = engine::SceneObject::Create("Driver")->AddComponent<QuizGameDriver>();
  // The template is set after the component is added, yet the game still uses it, because the
  // driver builds the game during the following tick.
  driver->GameTemplate = kQuizTemplate;
  TickFrames(1);
  QuizGameStore* store = QuizGameStore::Instance();
  ASSERT_NE(driver->Game(), nullptr);
  // The driver leaves the game waiting at first, so the generated questions can be examined before
  // play begins.
  EXPECT_EQ(store->GameState, MiniGameState::Ready);
  EXPECT_GE(store->Quiz.size(), 3u);
  EXPECT_FALSE(store->Quiz[0].ExtraInfo.empty());
  EXPECT_TRUE(store->Quiz[1].ExtraInfo.empty());
  // By 2.1 s the driver has started the game and switched its own object off, while the store
  // plays on without it.
  TickSeconds(2.1f);
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  EXPECT_FALSE(driver->Object().ActiveSelf());
}

}  // namespace
}  // namespace vta::test
