// The shipped sample story's game pages, read from the story file with their pictures and sounds out
// of the story's bundles, hosted and played to their end by scripted input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/RecyclingListView.h"
#include "storygames/brickbreaker/ArkanoidBall.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/StoryArkanoidGame.h"
#include "storygames/cardpairs/MemBoardRenderer.h"
#include "storygames/cardpairs/MemCard.h"
#include "storygames/cardpairs/MemGameStore.h"
#include "storygames/catchitems/BucketDropItem.h"
#include "storygames/catchitems/BucketGamePaddleRenderer.h"
#include "storygames/catchitems/BucketGameSpawnRenderer.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/colouring/DAPageRenderer.h"
#include "storygames/colouring/DAStore.h"
#include "storygames/colouring/DAToolButtonRenderer.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/jigsaw/JigsawPuzzleBoardRenderer.h"
#include "storygames/jigsaw/JigsawPuzzleStore.h"
#include "storygames/tileswap/SlidePuzzleBoardRenderer.h"
#include "storygames/tileswap/SlidePuzzleStore.h"
#include "storygames/whack/WhacGameBoardRenderer.h"
#include "storygames/whack/WhacGameStore.h"
#include "storyplayer/games/StoryGameRegistry.h"
#include "storyplayer/loading/StoryResourceURLResolver.h"
#include "storyplayer/model/Story.h"
#include "tests/support/games/BrickBreakerMoves.h"
#include "tests/support/games/PuzzleMoves.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

// Reads the story anew for each test. A game test gets one page's record from GamePage with its
// media loaded, passes it to Host, looks up the running game's store and renderers, and feeds them
// input and frames until the store closes; the page's action then shows up in performed. The
// record belongs to its page in the story member, so the pointer must not be used after that story
// is gone.
class SampleStoryGamesTest : public StoryGameFixture {
 protected:
  void SetUp() override {
    StoryGameFixture::SetUp();
    const std::string folder = engine::Application::StreamingAssetsPath() + "/Stories/LittleMoon";
    // An unreadable file gives an empty JSON object, so the failure shows up later, when a test
    // finds no page of its kind.
    story = engine::JsonUtility::FromJson<Story>(engine::Files::ReadText(folder + "/story.json").value_or("{}"));
    baseURL = "file://" + folder;
  }

  // The game record of the page with that game kind, its addresses resolved with the story's own and
  // its pictures and sounds loaded from its bundle.
  IStoryGame* GamePage(StoryGameKind kind) {
    // Must come before the loading below, because Bundle opens its file by the resource's resolved
    // URL.
    StoryResourceURLResolver::ResolveResourceURLs(baseURL, story);
    for (StoryPage& page : story.Pages) {
      // The first page of the kind is taken; later ones of the same kind are not looked at.
      if (!page.IsGame() || page.GameType != kind) continue;
      IStoryGame* section = page.GameRecord();
      if (!section) return nullptr;
      for (StoryImageResource* image : section->ImageResources()) {
        // A resource the page leaves unset is no failure and keeps no picture.
        if (image->IsEmpty()) continue;
        auto texture = std::make_shared<engine::Texture2D>();
        const auto bytes = Bundle(*image)->LoadBytes(image->AssetName);
        // The check on bytes comes first, since the dereference after it needs a value. This is an
        // EXPECT because the ASSERT macros return without a value and cannot be used in a function
        // that returns a pointer.
        EXPECT_TRUE(bytes && texture->LoadImage(*bytes)) << image->AssetName;
        image->Sprites = {engine::Sprite::Create(texture)};
      }
      for (StoryAudioResource* sound : section->AudioResources()) {
        if (sound->IsEmpty()) continue;
        const auto bytes = Bundle(*sound)->LoadBytes(sound->AssetName);
        std::string error;
        if (bytes) sound->Clip = engine::AudioClip::Decode(*bytes, sound->AssetName, &error);
        // A missing asset and a failed decode both leave the clip null, so one check covers both;
        // the error text is filled in only when a decode was tried.
        EXPECT_TRUE(sound->Clip) << sound->AssetName << error;
      }
      return section;
    }
    // No page of that kind: the callers assert on the null before they host anything.
    return nullptr;
  }

  std::shared_ptr<engine::AssetBundle> Bundle(const StoryResource& resource) {
    std::string path = resource.URL;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    auto bundle = engine::AssetBundle::LoadFromFile(path);
    EXPECT_TRUE(bundle) << resource.URL;
    return bundle;
  }

  Story story;
  std::string baseURL;
};

// The story's own reading and address resolution reach every game page: each page's record is read with
// the story, its resources are in the story's lists with addresses inside the story's folder, and its
// texts take the story's style where the section sets none.
TEST_F(SampleStoryGamesTest, EveryGamePageIsReadWithTheStoryItsAddressesResolvedAndItsTextsStyled) {
  StoryResourceURLResolver::ResolveResourceURLs(baseURL, story);
  // These are pointers into the story itself, taken after the addresses are resolved. The search
  // below compares them by identity, so a page resource that is merely equal to a listed one would
  // not count.
  const std::vector<StoryResource*> all = StoryUtilExtensions::GetAllResources(story);
  int games = 0;
  for (StoryPage& page : story.Pages) {
    if (!page.IsGame()) continue;
    ++games;
    IStoryGame* record = page.GameRecord();
    ASSERT_NE(record, nullptr) << page.ToString();
    // A second call must give the same object. A record read again would have new resources, with
    // neither the resolved addresses nor the loaded media.
    EXPECT_EQ(record, page.GameRecord()) << "read once";
    std::vector<StoryResource*> own;
    for (StoryImageResource* image : record->ImageResources()) own.push_back(image);
    for (StoryAudioResource* sound : record->AudioResources()) own.push_back(sound);
    for (StoryResource* resource : own) {
      if (resource->IsEmpty()) continue;
      EXPECT_NE(std::find(all.begin(), all.end(), resource), all.end()) << page.ToString() << " " << resource->ToString();
      // The slash belongs to the check: without it a neighbouring folder such as LittleMoon2 would
      // also match the prefix.
      EXPECT_TRUE(resource->URL.starts_with(baseURL + "/")) << resource->URL;
    }
    for (const StoryTextAttributes* style : record->TextsAttributes()) {
      EXPECT_GT(style->FontSize(), 0) << page.ToString();
      EXPECT_TRUE(style->Font().IsValid()) << page.ToString();
      EXPECT_TRUE(style->Color().IsValid()) << page.ToString();
    }
  }
  // The count keeps the loop from passing on a story that was read with no game pages.
  EXPECT_EQ(games, 8);
  // A copy of the story (the player plays one) reads its own records.
  Story copy = story;
  // Page 2 has to be a game page for this to mean anything. The next line makes sure the two
  // records do not differ merely because the copy has none.
  EXPECT_NE(copy.Pages[2].GameRecord(), story.Pages[2].GameRecord());
  EXPECT_NE(copy.Pages[2].GameRecord(), nullptr);
}

// Played by a child who aims each bounce at a brick left, the page is won; by one who keeps the paddle
// out of the ball's way, lost (the page reloads); each within the time the game's numbers allow, wherever
// the page puts the paddle: at its own height, at the screen's foot, and higher still.
TEST_F(SampleStoryGamesTest, TheBrickBreakerPageIsWonByAimingAndLostByDodgingWhereverThePaddleRides) {
  // The cast to the concrete game is needed for the paddle height, which is changed below.
  auto* section = dynamic_cast<StoryArkanoidGame*>(GamePage(StoryGameKind::Arkanoid));
  ASSERT_TRUE(section);
  // Read before the loops, which overwrite the field. Three heights with two ways of playing make
  // six rounds on the same record.
  const float own = section->PaddleVerticalOffset;
  for (const float height : {own, 0.1f, 2.1f}) {
    for (const bool win : {true, false}) {
      SCOPED_TRACE(std::string(win ? "aimed" : "dodged") + " at height " + std::to_string(height));
      section->PaddleVerticalOffset = height;
      // Actions gather across rounds, so the list is emptied for the exact comparison at the end
      // of the round.
      performed.clear();
      Host(*section, false);
      // The store and the paddle are looked up anew after each Host, so no pointer from the round
      // before is used.
      ArkanoidStore* store = ArkanoidStore::Instance();
      ArkanoidPaddleRenderer* paddle = engine::FindObjectOfType<ArkanoidPaddleRenderer>();
      ASSERT_TRUE(store && paddle && paddle->CurrentBall());
      EXPECT_GT(store->GeneratedBlocks, 0);
      const BrickBreakerPlay play = win ? BrickBreakerPlay::Aim : BrickBreakerPlay::Dodge;
      // The time limit is worked out from the store of the freshly hosted game. It also ends the
      // loop if the ball never settles the game, and the check for Closed then fails instead of
      // the test hanging.
      const float bound = BrickBreakerBound(*store, play);
      for (float t = 0; t < bound && store->GameState == MiniGameState::Playing; t += kFrame) {
        const BrickBreakerMove move = NextBrickBreakerMove(*paddle, play);
        if (move.launch) {
          TapAt({960, 540});
        } else {
          // The finger has a top speed, so the paddle cannot jump to its target. With a step of
          // 0.5 and a target 1.2 away, the drags over three frames are 0.5, 0.5 and 0.2.
          const float step = kBrickBreakerFingerSpeed * kFrame;
          paddle->OnDrag({std::clamp(move.paddleX - paddle->GetTransform().Position().x, -step, step), 0});
        }
        TickFrames(1);
      }
      // Winning and losing both end in Closed, so the lives left tell them apart below.
      ASSERT_EQ(store->GameState, MiniGameState::Closed) << "not ended in " << bound << " s";
      if (win) {
        EXPECT_GT(store->CurrentLives, 0) << "won, not lost";
      } else {
        EXPECT_EQ(store->CurrentLives, 0) << "lost, not won";
      }
      // The page's action follows some time after the game closes, so frames must run before
      // performed is read.
      TickSeconds(2.6f);
      // The whole list is compared, so a second action would fail as well as a wrong one.
      EXPECT_EQ(performed, std::vector<StoryActionType>{win ? StoryActionType::GoToNextPage : StoryActionType::ReloadPage});
      Leave();
    }
  }
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

TEST_F(SampleStoryGamesTest, TheCardPairsPageIsWonByTappingEachPair) {
  auto section = GamePage(StoryGameKind::Memory);
  ASSERT_TRUE(section);
  Host(*section, false);
  MemGameStore* store = MemGameStore::Instance();
  MemBoardRenderer* board = engine::FindObjectOfType<MemBoardRenderer>();
  ASSERT_TRUE(store && board);
  EXPECT_EQ(board->Cards().size(), static_cast<size_t>(2 * store->NumCards));
  // The wait grows with the board, by a tenth of a second for each card: 8 cards give 2.0 + 0.8 +
  // 0.2 = 3.0 seconds. Ready is asserted next, before the first tap.
  TickSeconds(2.0f + 0.1f * static_cast<float>(board->Cards().size()) + 0.2f);
  ASSERT_TRUE(board->Ready());
  // Both cards of a pair carry the same ID, so one pass over the board taps the two of them, and
  // the pause lets the pair be settled before the next is turned. No wrong pair is ever tried.
  for (int id = 0; id < store->NumCards; ++id) {
    for (const auto& card : board->Cards())
      if (card->ID == id) TapAt(ScreenPointOf(card->Object()));
    TickSeconds(1.5f);
  }
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  // Adds the text of each logged error to the failure, which the count above does not show.
  for (const auto& entry : Logged())
    if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << entry.message;
}

TEST_F(SampleStoryGamesTest, TheCatchPageIsWonByABucketThatFollowsTheLowestStar) {
  auto section = GamePage(StoryGameKind::Bucket);
  ASSERT_TRUE(section);
  Host(*section, false);
  BucketGameStore* store = BucketGameStore::Instance();
  BucketGamePaddleRenderer* bucket = engine::FindObjectOfType<BucketGamePaddleRenderer>();
  ASSERT_TRUE(store && bucket && bucket->Built());
  // The page has one kind of item to avoid, which is why the chase below skips the bad ones.
  EXPECT_EQ(store->BadImages.size(), 1u);
  TickSeconds(1.1f);
  ASSERT_TRUE(OnBoardingControl::Instance());
  EXPECT_TRUE(OnBoardingControl::Instance()->Showing()) << "the drag hint shows before the first move";
  // A drag across the screen's drag area starts the drops.
  Drag({960, 100}, {1000, 100}, 3);
  EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
  // The cap of 3600 frames ends the loop if the goal is never reached; the check for Closed after
  // it then fails.
  for (int frame = 0; frame < 30 * 120 && store->GameState == MiniGameState::Playing; ++frame) {
    // Chosen again in each frame, since items are caught or fall away between frames and a pointer
    // kept longer could be stale. With no good item in the air the bucket stays where it is.
    const BucketDropItem* lowest = nullptr;
    for (const auto& item : BucketGameSpawnRenderer::ActiveItems())
      if (item && !item->Bad && (!lowest || item->GetTransform().Position().y < lowest->GetTransform().Position().y))
        lowest = item.Get();
    if (lowest) {
      const float dx = lowest->GetTransform().Position().x - bucket->GetTransform().Position().x;
      // At most 0.4 a frame either way, so a star 1.0 to the right takes drags of 0.4, 0.4 and
      // 0.2.
      bucket->OnDrag({std::clamp(dx, -0.4f, 0.4f), 0});
    }
    TickFrames(1);
  }
  ASSERT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_GE(store->CurrentScore, store->TargetScore);
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  for (const auto& entry : Logged())
    if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << entry.message;
}

TEST_F(SampleStoryGamesTest, TheColouringPageIsColouredRegionByRegionWithTheTappedPaletteColours) {
  auto section = GamePage(StoryGameKind::DrawingActivity);
  ASSERT_TRUE(section);
  Host(*section, false);
  DAStore* store = DAStore::Instance();
  DAPageRenderer* page = engine::FindObjectOfType<DAPageRenderer>();
  DAPaletteRenderer* palette = engine::FindObjectOfType<DAPaletteRenderer>();
  ASSERT_TRUE(store && page && page->Picture() && palette);
  ASSERT_EQ(store->GameState, MiniGameState::Playing);
  // A reference to the page's own picture, so the reads below see each fill as soon as it is made.
  DrawableTextureContainer& picture = *page->Picture();
  const engine::Color32 white = DrawableTextureContainer::White;
  // White counts as not yet coloured. The scan goes row by row and leaves out row 0 and column 0;
  // no result means the picture is done.
  auto firstWhite = [&]() -> std::optional<std::pair<int, int>> {
    for (int y = 1; y < picture.Height; ++y)
      for (int x = 1; x < picture.Width; ++x)
        if (picture.At(x, y) == white) return std::pair{x, y};
    return std::nullopt;
  };
  // Measured once, so the taps below rely on the picture keeping its place and size on the screen.
  const engine::Rect shown = engine::RectTransformUtility::ScreenRectOf(page->m_Image->Object());
  int fills = 0;
  // The limit of 40 ends the loop even if fills stop taking effect.
  for (int step = 0; step < 40; ++step) {
    const auto target = firstWhite();
    if (!target) break;
    // A colour from the strip, a different cell each time, then a tap on the white region.
    const auto& cells = palette->Scroller->ActiveCells();
    ASSERT_FALSE(cells.empty());
    // The step wraps round the cells now in view: with 6 cells, step 7 picks cell 1. The cells are
    // fetched anew each time because the strip recycles them.
    auto* pick = cells[static_cast<size_t>(step) % cells.size()].object->GetComponent<DAColorPickRenderer>();
    TapAt(engine::RectTransformUtility::ScreenCenterOf(pick->InnerChildTransform->Object()));
    ASSERT_EQ(store->CurrentColor, pick->Color());
    // Filling with white would leave the region looking uncoloured, so this step is spent and the
    // next one tries another cell.
    if (store->CurrentColor == white) continue;
    // Turns a pixel into a screen point; the half aims at the pixel's middle, not its edge. If 100
    // pixels are shown 500 wide from x 200, pixel 10 lands at 200 + 10.5 / 100 * 500 = 252.5. Rows
    // are mapped the same way, without turning the picture over.
    TapAt({shown.x + (static_cast<float>(target->first) + 0.5f) / static_cast<float>(picture.Width) * shown.width,
           shown.y + (static_cast<float>(target->second) + 0.5f) / static_cast<float>(picture.Height) * shown.height});
    // An assertion, because a fill that does nothing would make the next step find the same pixel
    // again.
    ASSERT_NE(picture.At(target->first, target->second), white) << "the tapped region is coloured";
    ++fills;
  }
  EXPECT_FALSE(firstWhite()) << "every region is coloured";
  EXPECT_GE(fills, 4) << "sky, hills, the moon and the stars";
  // The page has no goal: it stays until the child leaves it.
  TickSeconds(2);
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  EXPECT_TRUE(performed.empty());
  for (const auto& entry : Logged())
    if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << entry.message;
}

TEST_F(SampleStoryGamesTest, TheTileSwapPageIsWonBySwappingEveryTileHome) {
  auto section = GamePage(StoryGameKind::SlidePuzzle);
  ASSERT_TRUE(section);
  Host(*section, false);
  SlidePuzzleStore* store = SlidePuzzleStore::Instance();
  SlidePuzzleBoardRenderer* board = engine::FindObjectOfType<SlidePuzzleBoardRenderer>();
  ASSERT_TRUE(store && board);
  // Compares the number of tiles, not each side: a board of 4 by 3 matches a store of 3 by 4.
  EXPECT_EQ(board->Columns() * board->Rows(), store->PuzzleColumns * store->PuzzleRows);
  // The board has to be scrambled before it can be solved, which the next line confirms; swaps
  // made earlier would not be the puzzle under test.
  TickSeconds(3.6f);
  ASSERT_TRUE(board->Scrambled());
  SolveTileSwap(*board);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  for (const auto& entry : Logged())
    if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << entry.message;
}

TEST_F(SampleStoryGamesTest, TheJigsawPageIsWonByDraggingEveryPieceToItsSlot) {
  auto section = GamePage(StoryGameKind::JigsawPuzzle);
  ASSERT_TRUE(section);
  Host(*section, false);
  JigsawPuzzleStore* store = JigsawPuzzleStore::Instance();
  JigsawPuzzleBoardRenderer* board = engine::FindObjectOfType<JigsawPuzzleBoardRenderer>();
  ASSERT_TRUE(store && board);
  TickSeconds(3.5f);
  // One corner piece is taken as the sign that the throw is over and the pieces can be dragged.
  ASSERT_TRUE(board->PieceAt(0, 0)->Initialized);
  ASSERT_TRUE(OnBoardingControl::Instance());
  EXPECT_TRUE(OnBoardingControl::Instance()->Showing()) << "the drag hint shows after the throw";
  SolveJigsaw(*board);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  // The hint was showing before the first drag, so this proves that playing put it away.
  EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  for (const auto& entry : Logged())
    if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << entry.message;
}

TEST_F(SampleStoryGamesTest, TheWhackPageIsWonByTappingTheItemsAsTheyPopUp) {
  auto section = GamePage(StoryGameKind::Whac);
  ASSERT_TRUE(section);
  Host(*section, false);
  WhacGameStore* store = WhacGameStore::Instance();
  ASSERT_TRUE(store);
  TickSeconds(1.1f);
  ASSERT_TRUE(OnBoardingControl::Instance());
  EXPECT_TRUE(OnBoardingControl::Instance()->Showing()) << "the tap hint shows over the first item";
  // Ends after 1800 frames at the latest; a game still open then fails the check for Closed.
  for (int frame = 0; frame < 30 * 60 && store->GameState == MiniGameState::Playing; ++frame) {
    // The items are searched for again in each frame because they pop up and vanish. Hidden ones
    // and those already on their way out are passed over, so a tap is not spent on them.
    for (WhacGamePieceRenderer* item : engine::FindObjectsOfType<WhacGamePieceRenderer>())
      if (item->Object().ActiveInHierarchy() && !item->Ending()) {
        // Items live in world space while TapAt takes screen points, so the position goes through
        // the camera first.
        const engine::Vector3 p = camera->WorldToScreenPoint(item->GetTransform().Position());
        TapAt({p.x, p.y});
      }
    TickFrames(1);
  }
  ASSERT_EQ(store->GameState, MiniGameState::Closed);
  // Exactly the target, although several items may be tapped in one frame: a tap after the winning
  // one must not add to the score.
  EXPECT_EQ(store->CurrentScore, store->TargetScore);
  EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  for (const auto& entry : Logged())
    if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << entry.message;
}

}  // namespace
}  // namespace vta::test
