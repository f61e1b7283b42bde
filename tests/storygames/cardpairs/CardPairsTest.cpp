// The card-pairs game hosted on a game page: the deal of 2N cards, the turn machine, the win on the N-th
// match, the hint after a quiet spell and its postponement by a held card, the power-ups and the
// first-time hints.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/ui/events/EventData.h"
#include "storygames/cardpairs/MemBoardRenderer.h"
#include "storygames/cardpairs/MemCard.h"
#include "storygames/cardpairs/MemGameDriver.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/cardpairs/MemGameStore.h"
#include "storygames/cardpairs/StoryMemoryGame.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

// Builds a section with n card pictures named by index, so n = 2 lists /card0.png and /card1.png.
// `extra` follows the closed array and must be empty or start with a comma.
std::string Pictures(int n, const std::string& extra = "") {
  std::string json = R"({"BackImage": {"URL": "/back.png"}, "CardImages": [)";
  for (int i = 0; i < n; ++i) json += std::string(i ? "," : "") + R"({"URL": "/card)" + std::to_string(i) + R"(.png"})";
  return json + "]" + extra + "}";
}

// Hosts a card-pairs page and records what its store raises. Tests call Play, then Deal to wait
// until the board accepts picks, and then tap cards found by ID. Since the deal is random, cards
// are looked up by ID or state and not by a fixed position.
class CardPairsTest : public StoryGameFixture {
 protected:
  MemGameStore* Play(const std::string& json) {
    section = StoryMemoryGame::Read(engine::JsonNode::Parse(json));
    Host(*section);
    MemGameStore* store = MemGameStore::Instance();
    // The signals are connected after hosting, so `heard` holds only what comes after the game is
    // set up. The handlers write to this fixture, and a test that checks `heard` in stages clears
    // it itself.
    store->OnUnlockSuccess.Connect([this](bool ok) { heard.push_back(ok ? "match" : "miss"); });
    store->OnGameEnded.Connect([this] { heard.push_back("won"); });
    return store;
  }

  MemBoardRenderer* Board() const { return engine::FindObjectOfType<MemBoardRenderer>(); }

  // Lets the deal finish: 2 s, then 0.1 s per card.
  void Deal() {
    // Three pictures make six cards: 2 + 0.6 + 0.2 = 2.8 s, the last 0.2 s being slack. The
    // assertion below leaves only this helper when it fails; the calling test goes on.
    TickSeconds(2.0f + 0.1f * static_cast<float>(Board()->Cards().size()) + 0.2f);
    ASSERT_TRUE(Board()->Ready());
  }

  // Calls the card's click handler directly, without any screen position. The path from a screen
  // tap to the card has a test of its own further down.
  static void Tap(MemCard* card) {
    engine::PointerEventData data(nullptr);
    card->OnPointerClick(data);
  }

  std::vector<MemCard*> CardsOf(int id) const {
    std::vector<MemCard*> cards;
    for (const auto& card : Board()->Cards())
      if (card->ID == id) cards.push_back(card.Get());
    return cards;
  }

  // The answer depends on the board at the moment of the call: a card that has been turned up or
  // matched is skipped, so asking again after a tap can give a different card. Returns null when
  // none is left.
  MemCard* OtherThan(int id) const {
    for (const auto& card : Board()->Cards())
      if (card->ID != id && card->IsFaceDown && !card->IsMatched) return card.Get();
    return nullptr;
  }

  std::unique_ptr<StoryMemoryGame> section;
  // What the store raised, in order.
  std::vector<std::string> heard;
};

TEST(StoryMemoryGameTest, SectionBuildsItsRecordAndListsItsResources) {
  auto game = StoryMemoryGame::Read(engine::JsonNode::Parse(
      Pictures(2, R"(, "CardSize": {"Width": 120, "Height": 90}, "TurnSoundEffect": {"URL": "/turn.wav"},
                      "PowerCollectSound": {"URL": "/power.wav"})")));
  EXPECT_EQ(game->GameType(), StoryGameType::Memory);
  EXPECT_EQ(game->OnGameLost().Type, StoryActionType::None);
  // Two card pictures plus three others are listed. Sounds differ: only those given in the
  // document appear, so the two named here make the whole list.
  EXPECT_EQ(game->ImageResources().size(), 2u + 3);
  ASSERT_EQ(game->AudioResources().size(), 2u);
  EXPECT_EQ(game->AudioResources()[0]->URL, "/turn.wav");
  auto params = game->BuildParams();
  EXPECT_EQ(params->CardImages.size(), 2u);
  EXPECT_FLOAT_EQ(params->CellSize.x, 120);
  EXPECT_FLOAT_EQ(params->CellSpacing.x, 5);
  EXPECT_EQ(params->PowerUpSprite, nullptr);
}

TEST_F(CardPairsTest, NPicturesDealTwoNCardsInPairsOnAGridOfAtMostTwoRows) {
  // The rows and columns multiply to exactly 2N cards: 6 as 2 x 3, 12 as 3 x 4 and 2 as 1 x 2.
  struct Case {
    int pictures;
    int rows;
    int columns;
  } cases[] = {{3, 2, 3}, {6, 3, 4}, {1, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pictures);
    Play(Pictures(c.pictures));
    MemBoardRenderer* board = Board();
    ASSERT_EQ(board->Cards().size(), static_cast<size_t>(2 * c.pictures));
    // Counting cards per ID shows both halves of the rule: there are as many IDs as pictures, and
    // each occurs exactly twice.
    std::map<int, int> perId;
    for (const auto& card : board->Cards()) ++perId[card->ID];
    EXPECT_EQ(perId.size(), static_cast<size_t>(c.pictures));
    for (const auto& [id, count] : perId) EXPECT_EQ(count, 2);
    EXPECT_EQ(board->RowCount(), c.rows);
    EXPECT_EQ(board->ColumnCount(), c.columns);
    EXPECT_FALSE(board->Ready()) << "still dealing";
    Deal();
    Leave();
  }
}

TEST_F(CardPairsTest, TurnsMatchOrTurnBackAndTheNthMatchWins) {
  MemGameStore* store = Play(Pictures(3));
  Deal();
  MemBoardRenderer* board = Board();

  // A miss: both turn back 1.2 s after the second pick and nothing counts.
  MemCard* a = CardsOf(0)[0];
  MemCard* b = OtherThan(0);
  Tap(a);
  EXPECT_TRUE(board->HasCardSelected());
  Tap(b);
  EXPECT_FALSE(board->CanProcessCard(nullptr));
  // OtherThan is asked again now that b has been turned; should it still return b, a card of
  // picture 2 is used, so the third pick is a different card from b.
  Tap(OtherThan(0) == b ? CardsOf(2)[1] : OtherThan(0));  // a third pick while two are held: refused
  // The ticks of 1.1 and 0.2 s bracket the 1.2 s delay, so the miss is seen not to come early.
  TickSeconds(1.1f);
  EXPECT_TRUE(heard.empty());
  TickSeconds(0.2f);
  EXPECT_EQ(heard, std::vector<std::string>{"miss"});
  EXPECT_TRUE(a->IsFaceDown && b->IsFaceDown);
  EXPECT_EQ(store->MatchedPairs(), 0);
  TickSeconds(0.5f);  // the turn-back animation

  heard.clear();
  for (int id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    const auto pair = CardsOf(id);
    Tap(pair[0]);
    // Without this refusal a card tapped twice would count as its own twin and match itself.
    Tap(pair[0]);  // a face-up card refuses
    Tap(pair[1]);
    TickSeconds(1.3f);
    EXPECT_TRUE(pair[0]->IsMatched && pair[1]->IsMatched);
    TickSeconds(0.5f);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"match", "match", "match", "won"}));
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  // This stands for a match arriving after the store has closed; MatchedPairs must stay at 3 and
  // not become 4.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<MEM_UNLOCKED_CARD>());
  EXPECT_EQ(store->MatchedPairs(), 3) << "nothing counts after the end";
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
}

TEST_F(CardPairsTest, TheHintMarksAPairAfterFourteenQuietSecondsUnlessACardIsHeld) {
  Play(Pictures(3));
  Deal();
  MemBoardRenderer* board = Board();
  // Deal already runs about 0.2 s past the last card, so the two checks fall at roughly 13.7 and
  // 14.4 s of quiet, either side of the 14 s limit.
  TickSeconds(13.5f);
  EXPECT_FALSE(board->HintShowing());
  TickSeconds(0.7f);
  ASSERT_TRUE(board->HintShowing());
  EXPECT_EQ(board->HintFirst(), board->Cards().front().Get());
  EXPECT_EQ(board->HintSecond()->ID, board->HintFirst()->ID);
  EXPECT_NE(board->HintSecond(), board->HintFirst());

  // A pick hides it; a first card held for longer than 14 s postpones the next one.
  Tap(board->Cards()[1].Get());
  EXPECT_FALSE(board->HintShowing());
  // Two waits are needed: the first shows that the held card holds back the hint, the second that
  // the postponed hint does not simply appear one period later.
  TickSeconds(14.5f);
  EXPECT_FALSE(board->HintShowing());
  TickSeconds(14.5f);
  EXPECT_FALSE(board->HintShowing()) << "still held, postponed again";
}

TEST_F(CardPairsTest, ALineRevealCancelsAWaitingMissAndBlocksTapsUntilItEnds) {
  Play(Pictures(6));
  Deal();
  MemBoardRenderer* board = Board();
  MemCard* a = CardsOf(0)[0];
  MemCard* b = OtherThan(0);
  Tap(a);
  Tap(b);
  // The power arrives while a and b wait out their 1.2 s as a miss. It must drop that wait, or the
  // late miss would act on cards the power has meanwhile turned.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<MemPickedPower>(MemPowerUpType::RevealCards));
  EXPECT_TRUE(board->HasPowerActive());
  EXPECT_FALSE(board->HasCardSelected());
  EXPECT_TRUE(a->IsFaceDown && b->IsFaceDown) << "both turned face down at once";
  // The first row holds as many unmatched cards as any line: it is revealed.
  std::vector<MemCard*> firstRow;
  // BoardAt takes the column first and then the row. Twelve cards lie as three rows of four, so
  // this collects four cards and the reveal is given 0.3 x 4 = 1.2 s.
  for (int j = 0; j < board->ColumnCount(); ++j) firstRow.push_back(board->BoardAt(j, 0));
  TickSeconds(0.3f * static_cast<float>(firstRow.size()));
  for (MemCard* card : firstRow) EXPECT_FALSE(card->IsFaceDown);
  Tap(CardsOf(5)[0]);
  EXPECT_FALSE(board->HasCardSelected()) << "taps are refused while a power is active";

  // This goes well past the moment the miss would have fired, so an empty `heard` proves it was
  // cancelled and not just late.
  TickSeconds(2.0f);
  EXPECT_TRUE(heard.empty()) << "the cancelled miss dispatched nothing";
  TickSeconds(board->RevealTime() + 0.25f * static_cast<float>(firstRow.size()));
  EXPECT_FALSE(board->HasPowerActive());
  for (MemCard* card : firstRow) EXPECT_TRUE(card->IsFaceDown);
}

TEST_F(CardPairsTest, PowerUpsFallWhileSixOrMoreCardsAreUnmatched) {
  MemGameStore* store = Play(Pictures(3));
  Deal();
  MemBoardRenderer* board = Board();
  TickSeconds(5.2f);
  ASSERT_EQ(engine::FindObjectsOfType<MemGamePowerUp>().size(), 1u) << "the first 5 s after the deal";
  MemGamePowerUp* powerUp = engine::FindObjectsOfType<MemGamePowerUp>().front();
  engine::PointerEventData data(nullptr);
  // The type is read before the pick, because the pick sends the object back to its pool. It is
  // used only in the failure message below.
  const MemPowerUpType type = powerUp->Type();
  powerUp->OnPointerDown(data);
  EXPECT_TRUE(board->HasPowerActive());
  EXPECT_TRUE(engine::FindObjectsOfType<MemGamePowerUp>().empty()) << "taken back into its pool";
  TickSeconds(6);
  EXPECT_FALSE(board->HasPowerActive()) << static_cast<int>(type);

  // One matched pair leaves four unmatched: no power-up comes any more.
  const auto pair = CardsOf(1);
  Tap(pair[0]);
  Tap(pair[1]);
  TickSeconds(2);
  EXPECT_EQ(store->MatchedPairs(), 1);
  // Comparing the timer itself is stronger than finding no power-up: with 6 - 2 = 4 cards
  // unmatched the countdown has to stand still, not merely run without a drop.
  const float timer = board->PowerUpTimer();
  TickSeconds(15);
  EXPECT_FLOAT_EQ(board->PowerUpTimer(), timer);
  EXPECT_TRUE(engine::FindObjectsOfType<MemGamePowerUp>().empty());
}

TEST_F(CardPairsTest, FirstTimeHintsPointAtTheFirstCardThenItsTwinAndCompleteOnPicks) {
  Play(Pictures(3, R"(, "ShowOnBoarding": true)"));
  Deal();
  MemBoardRenderer* board = Board();
  OnBoardingControl* control = OnBoardingControl::Instance();
  ASSERT_TRUE(control);
  TickSeconds(1.1f);
  ASSERT_TRUE(control->Showing());
  const engine::Vector2 first = control->HandPosition();

  // The card picked is deliberately of another picture than the one pointed at, which shows that
  // the first hint ends on any pick and that the second follows the card really chosen.
  MemCard* other = OtherThan(board->Cards().front()->ID);
  Tap(other);  // any first pick completes the first hint
  EXPECT_TRUE(OnBoardingStore::Instance().MemoryFirstOnBoardCompleted());
  EXPECT_FALSE(OnBoardingStore::Instance().MemorySecondOnBoardCompleted());
  ASSERT_TRUE(control->Showing()) << "the second hint";
  // The twin lies in another column or (dealt at random) the same column of the other row.
  EXPECT_TRUE(control->HandPosition() != first);
  // CardsOf returns both cards of the picture, in board order, so whichever is not the one already
  // held is its twin.
  Tap(CardsOf(other->ID)[0] == other ? CardsOf(other->ID)[1] : CardsOf(other->ID)[0]);
  EXPECT_TRUE(OnBoardingStore::Instance().MemorySecondOnBoardCompleted());
  EXPECT_FALSE(control->Showing());
}

TEST_F(CardPairsTest, RealTapsOnTheScreenTurnCards) {
  Play(Pictures(2));
  Deal();
  MemCard* card = Board()->Cards().front().Get();
  // This goes through a position on the screen, unlike Tap, so it also covers finding the card
  // under the pointer.
  TapAt(ScreenPointOf(card->Object()));
  EXPECT_FALSE(card->IsFaceDown);
  EXPECT_TRUE(Board()->HasCardSelected());
}

TEST_F(CardPairsTest, TheDeveloperDriverDealsItsOwnPicturesAndStartsTwoSecondsLater) {
  engine::SceneObject* object = engine::SceneObject::Create("Driver");
  auto* driver = object->AddComponent<MemGameDriver>();
  driver->CardImages = {MakeSolidSprite({255, 0, 0, 255}), MakeSolidSprite({0, 255, 0, 255})};
  driver->Back = MakeSolidSprite({0, 0, 0, 255});
  // The pictures and the back must be set before this call, as the game is built from them. Two
  // pictures give four cards; the store is Ready after one frame and Playing about 2 s later.
  driver->StartDriver();
  TickFrames(1);
  ASSERT_TRUE(driver->Game());
  EXPECT_EQ(MemGameStore::Instance()->GameState, MiniGameState::Ready);
  EXPECT_EQ(Board()->Cards().size(), 4u);
  TickSeconds(2.1f);
  EXPECT_EQ(MemGameStore::Instance()->GameState, MiniGameState::Playing);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "[EVENT] Game Started"), 1);
  EXPECT_FALSE(object->ActiveSelf());
  Deal();
  // Tapping both cards with ID 0 makes one match, logged after the 1.2 s delay. The message has to
  // be matched letter for letter, spelling included.
  for (const auto& card : Board()->Cards())
    if (card->ID == 0) Tap(card.Get());
  TickSeconds(1.3f);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "[EVENT] Unlocked item resutl: True"), 1);
}

}  // namespace
}  // namespace vta::test
