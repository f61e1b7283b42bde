// The whack-a-mole game hosted on a game page: the section and its record, the spawn interval by
// difficulty, items that pop up inside the screen, grow, wait and vanish or are tapped, the score and
// its display, the win at the target, the first-time tap hint that pauses spawning, and the developer
// checks of a game without items.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventData.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/whack/StoryWhacGame.h"
#include "storygames/whack/WhacGameBoardRenderer.h"
#include "storygames/whack/WhacGameStore.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

// Builds a section with two items, of which only the first has a whacked picture. The extra text
// goes in just before the closing brace, so it must bring its own leading comma, as in Items(R"(,
// "ItemScorePoints": 3)"). No target is given, so the default of 10 applies.
std::string Items(const std::string& extra = "") {
  return R"({"ItemsToWhac": [{"ItemImage": {"URL": "/mole.png"}, "ItemWhackedImage": {"URL": "/hit.png"}},
                             {"ItemImage": {"URL": "/owl.png"}}],
             "ScoreLabel": {"_String": {"Value": "Moles: "}})" + extra + "}";
}

TEST(StoryWhacGameTest, SectionBuildsItsRecordAndListsItsResources) {
  auto game = StoryWhacGame::Read(engine::JsonNode::Parse(R"({
      "ItemsToWhac": [{"ItemImage": {"URL": "/mole.png"}, "BackImage": {"URL": "/hole.png"}},
                      {"ItemWhackedImage": {"URL": "/ignored.png"}, "BackImage": {"URL": "/ignored.png"}}],
      "WhackItemClip": {"URL": "/whack.wav"}, "ItemScale": {"Width": 2, "Height": 1.5},
      "ScoreLabel": {"_String": {"Value": "Moles: "}}, "TargetScore": 6, "ItemScorePoints": 2})"));
  EXPECT_EQ(game->GameType(), StoryGameType::Whac);
  EXPECT_EQ(game->OnGameLost().Type, StoryActionType::None);
  // An item's other pictures are fetched only when its own picture has an address.
  const auto images = game->ImageResources();
  // The first item gives three entries in the order own, whacked, back, with an empty one for the
  // whacked picture it lacks. The second has no picture of its own and gives just that one empty
  // entry, which makes four.
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0]->URL, "/mole.png");
  EXPECT_TRUE(images[1]->IsEmpty());
  EXPECT_EQ(images[2]->URL, "/hole.png");
  EXPECT_TRUE(images[3]->IsEmpty());
  EXPECT_EQ(game->AudioResources().size(), 3u) << "all three clips, given or not";
  EXPECT_EQ(game->TextsAttributes().size(), 1u);
  auto params = game->BuildParams();
  // Both items reach the record, even the one without a picture of its own; dropping the second
  // one's other pictures concerns the fetch list.
  ASSERT_EQ(params->ItemsSprites.size(), 2u);
  EXPECT_TRUE(params->ItemsSprites[0].ItemAnimation);
  // The animations mirror the pictures given: the first item has its own and a back picture but no
  // whacked one.
  EXPECT_FALSE(params->ItemsSprites[0].WhackedAnim);
  EXPECT_TRUE(params->ItemsSprites[0].BackLayerAnim);
  EXPECT_EQ(params->ScoreAttributes.DefaultText, "Moles: ");
  EXPECT_EQ(params->ItemScale, engine::Vector2(2, 1.5f));
  // Fields left out keep their defaults: a back layer scale of 1 x 1 here, and the Easy difficulty
  // below.
  EXPECT_EQ(params->BackLayerScale, engine::Vector2(1, 1));
  EXPECT_EQ(params->TargetScore, 6);
  EXPECT_EQ(params->ItemScorePoints, 2);
  EXPECT_EQ(params->Difficulty, MinigameDifficulty::Easy);

  auto defaults = WhacGameParams::GetDefault();
  EXPECT_EQ(defaults->TargetScore, 10);
  EXPECT_EQ(defaults->ScoreAttributes.FontSize, 30);
  EXPECT_EQ(defaults->ScoreAttributes.DefaultText, "Score: ");
}

class WhackTest : public StoryGameFixture {
 protected:
  // Hosts a game and notes its signals in the order they arrive. The listeners are connected after
  // hosting, when the store belongs to the new game, and before the test lets time pass. The heard
  // list is not cleared, so a second Play in one test would add to it.
  WhacGameStore* Play(const std::string& json) {
    RecordActions();
    section = StoryWhacGame::Read(engine::JsonNode::Parse(json));
    LoadPictures(*section, 1, 1);
    Host(*section, false);
    WhacGameStore* store = WhacGameStore::Instance();
    store->OnItemWhacked.Connect([this] { heard.push_back("whacked"); });
    store->OnItemLost.Connect([this] { heard.push_back("lost"); });
    store->OnGameEnded.Connect([this] { heard.push_back("won"); });
    return store;
  }

  WhacGameBoardRenderer* Board() const { return engine::FindObjectOfType<WhacGameBoardRenderer>(); }

  // The items up now, not yet on their way out.
  std::vector<WhacGamePieceRenderer*> Up() const {
    std::vector<WhacGamePieceRenderer*> up;
    // Items waiting in the pool are inactive and items on their way out are ending; both are left
    // out, so the result holds the ones a tap can still score with.
    for (WhacGamePieceRenderer* item : engine::FindObjectsOfType<WhacGamePieceRenderer>())
      if (item->Object().ActiveInHierarchy() && !item->Ending()) up.push_back(item);
    return up;
  }

  // Goes through the camera and a screen tap rather than calling the item, so hit testing is
  // covered too. The position is read at the moment of the tap.
  void TapItem(WhacGamePieceRenderer* item) {
    const engine::Vector3 p = camera->WorldToScreenPoint(item->GetTransform().Position());
    TapAt({p.x, p.y});
  }

  // Taps every item that is up, frame after frame, until the game closes or `seconds` pass.
  void TapEverything(float seconds) {
    WhacGameStore* store = WhacGameStore::Instance();
    // The state is read again each frame, so a win stops the loop early. Running out of time gives
    // no failure here, which is why callers that expect a win assert the closed state afterwards.
    for (float t = 0; t < seconds && store->GameState == MiniGameState::Playing; t += kFrame) {
      // Up() is called once before the inner loop starts, so an item that begins to end under a
      // tap does not disturb the list being walked.
      for (WhacGamePieceRenderer* item : Up()) TapItem(item);
      TickFrames(1);
    }
  }

  // Kept here because the hosted page refers to it for as long as the game is shown.
  std::unique_ptr<StoryWhacGame> section;
  std::vector<std::string> heard;
};

TEST_F(WhackTest, TheSpawnIntervalFollowsTheDifficulty) {
  WhacGameStore* store = Play(Items());
  struct Case {
    MinigameDifficulty difficulty;
    // The four cases equal 2 s divided by 1, 1, 2 and 3.
    float interval;
  } cases[] = {{MinigameDifficulty::Easy, 2}, {MinigameDifficulty::Normal, 2}, {MinigameDifficulty::Medium, 1},
               {MinigameDifficulty::Hard, 2.0f / 3}};
  for (const Case& c : cases) {
    // Setting the store is enough, with no restart: the board follows the store's current
    // difficulty when asked for its interval.
    store->Difficulty = c.difficulty;
    EXPECT_NEAR(Board()->SpawnInterval(), c.interval, 1e-4);
  }
}

TEST_F(WhackTest, ItemsPopUpInsideTheScreenAndVanishUntappedWithoutScoring) {
  WhacGameStore* store = Play(Items());
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  TickSeconds(0.9f);
  // The two ticks bracket the first spawn: nothing is up at 0.9 s and one item is at 1.1 s, so it
  // appears about 1 s into the game.
  EXPECT_EQ(Board()->SpawnCount(), 0);
  TickSeconds(0.2f);
  ASSERT_EQ(Board()->SpawnCount(), 1);
  WhacGamePieceRenderer* first = Up().at(0);
  EXPECT_FLOAT_EQ(first->DespawnTime(), 2);
  // Every second item in the next 20 s lands inside the screen's margins.
  for (int i = 0; i < 10; ++i) {
    for (WhacGamePieceRenderer* item : Up()) {
      const engine::Vector3 p = item->GetTransform().Position();
      // The view is 10 units high at 16:9, so half its width is 5 x 16 / 9 = 8.8889. With a margin
      // of 1.25 the items stay within 7.6389 units of the centre.
      EXPECT_GE(p.x, -8.8889f + 1.25f);
      EXPECT_LE(p.x, 8.8889f - 1.25f);
      EXPECT_GE(p.y, -3.0f);
      EXPECT_LE(p.y, 3.0f);
      EXPECT_FLOAT_EQ(p.z, 1);
    }
    // One step equals the spawn interval of the default difficulty, so each pass meets an item the
    // previous one had not seen.
    TickSeconds(2);
  }
  // By now about 21.1 s have passed and items came at 1, 3, 5 and so on up to 21 s, eleven in
  // number; the limit leaves room for frame rounding.
  EXPECT_GE(Board()->SpawnCount(), 10);
  EXPECT_LE(Up().size(), 3u) << "about two items are up at a time";
  EXPECT_EQ(store->CurrentScore, 0);
  // An item grows for 1 s and waits for 2 s, so those from 1 to 17 s are gone by now: nine, with
  // one to spare.
  EXPECT_GE(recorder.Count<WHACK_LOST_ITEM>(), 8);
  EXPECT_EQ(recorder.Count<WHACK_WHACKED_ITEM>(), 0);
  EXPECT_EQ(heard.front(), "lost");
}

TEST_F(WhackTest, TheTenthTapWinsAndTheScoreShowsTenOverTen) {
  WhacGameStore* store = Play(Items());
  auto* label = engine::FindObjectOfType<WhacGameScoreRenderer>()->ScoreText.Get();
  EXPECT_EQ(label->text, "Moles: 0/10");
  // Ten items at one point each are needed and the tenth comes at about 19 s, so 60 s is ample.
  TapEverything(60);
  ASSERT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(store->CurrentScore, 10);
  EXPECT_EQ(label->text, "Moles: 10/10");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "whacked"), 10);
  // The win is signalled after the tap that caused it, so it closes the list.
  EXPECT_EQ(heard.back(), "won");
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  // Items still up can be tapped, but the score stays.
  TickSeconds(1.5f);
  for (WhacGamePieceRenderer* item : Up()) TapItem(item);
  // The game is closed, so these taps no longer add points.
  EXPECT_EQ(store->CurrentScore, 10);
}

TEST_F(WhackTest, PointsPerItemAddUpPastTheTarget) {
  WhacGameStore* store = Play(Items(R"(, "ItemScorePoints": 3)"));
  TapEverything(60);
  ASSERT_EQ(store->GameState, MiniGameState::Closed);
  // The score runs 3, 6, 9, 12: the third tap is still short of 10 and the fourth goes past it.
  // The total is not cut back to the target.
  EXPECT_EQ(store->CurrentScore, 12);
  EXPECT_EQ(recorder.Count<WHACK_WHACKED_ITEM>(), 4);
}

TEST_F(WhackTest, AnItemEndsOnceEvenWhenTappedWhileItShrinksAway) {
  WhacGameStore* store = Play(Items());
  TickSeconds(1.1f);
  WhacGamePieceRenderer* item = Up().at(0);
  // Grown after 1 s, then its 2 s lifetime; a tap during the shrink that follows does not count.
  TickSeconds(3.05f);
  // The clock stands at about 4.15 s: the item came at 1 s, was full size at 2 s and ran out at 4
  // s, so it has just begun to shrink.
  ASSERT_TRUE(item->Ending());
  ASSERT_FALSE(item->Whacked());
  engine::PointerEventData click(nullptr);
  // Called on the item directly, so the click reaches it whatever its shrinking size; a tap on the
  // screen could miss and prove nothing.
  item->OnPointerClick(click);
  TickSeconds(0.5f);
  EXPECT_EQ(store->CurrentScore, 0);
  EXPECT_EQ(recorder.Count<WHACK_WHACKED_ITEM>(), 0);
  // The item's one ending was the timeout, and the late click neither added a second nor turned it
  // into a hit.
  EXPECT_EQ(recorder.Count<WHACK_LOST_ITEM>(), 1);
  EXPECT_FALSE(item->Object().ActiveSelf()) << "back in the pool";
}

TEST_F(WhackTest, TheHintItemWaitsForItsTapAndSpawningGoesOnAtOnce) {
  WhacGameStore* store = Play(Items(R"(, "ShowOnBoarding": true)"));
  TickSeconds(1.1f);
  OnBoardingControl* control = OnBoardingControl::Instance();
  ASSERT_TRUE(control);
  EXPECT_TRUE(control->Showing());
  TickSeconds(10);
  // Without the hint, items at 3, 5, 7, 9 and 11 s would have joined the first one by now.
  ASSERT_EQ(Board()->SpawnCount(), 1) << "spawning waits for the hint item, which never times out";
  ASSERT_EQ(Up().size(), 1u);
  TapItem(Up().front());
  EXPECT_EQ(store->CurrentScore, 1);
  EXPECT_TRUE(OnBoardingStore::Instance().WhacOnboardingCompleted());
  EXPECT_EQ(recorder.Count<ONBOARDING_WHAC_WHACKED>(), 1);
  EXPECT_FALSE(control->Showing());
  EXPECT_EQ(Board()->SpawnCount(), 2) << "the next item comes at once";
  TapEverything(5);
  // Later taps are ordinary hits; the hint's own action stays at the single one from its item.
  EXPECT_EQ(recorder.Count<ONBOARDING_WHAC_WHACKED>(), 1);
  Leave();

  // A second game in the same run shows no hint and spawns as usual.
  Play(Items(R"(, "ShowOnBoarding": true)"));
  TickSeconds(3.2f);
  EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
  // At 3.2 s the usual rhythm has given items at 1 s and 3 s, which shows that nothing is holding
  // the spawning back.
  EXPECT_EQ(Board()->SpawnCount(), 2);
}

TEST_F(WhackTest, AGameWithoutItemsSaysSo) {
  WhacGameStore* store = Play(R"({"ItemsToWhac": []})");
  // Runs past the 1 s mark at which a first item would appear, so the zero below is not just a
  // matter of being early.
  TickSeconds(1.5f);
  EXPECT_EQ(Board()->SpawnCount(), 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "no items to show"), 1);
  // An empty list does not keep the game from starting or close it; it is reported once in the
  // log.
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
}

}  // namespace
}  // namespace vta::test
