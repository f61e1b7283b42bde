/*
 * Drives the story player by touch: opens the story from the shelf, turns its pages and plays the
 * game on a page. A step reports through an assertion result, so a caller can pass the first
 * failure up with its reason. PlayToAWin hands the page's game to its own driver, which looks up
 * that game's store and scene objects, so the page must already be shown. Most drivers then tap or
 * drag while the store says Playing and judge the outcome by its Closed state; the colouring page
 * is judged by its fills instead. Touches are given in pixels of a 1920 by 1080 screen.
 */
#include "tests/roads/story/StoryRoad.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/RecyclingListView.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/RoadSteps.h"
#include "storygames/brickbreaker/ArkanoidBall.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidTableRenderer.h"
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
#include "storygames/jigsaw/JigsawPuzzleBoardRenderer.h"
#include "storygames/jigsaw/JigsawPuzzleStore.h"
#include "storygames/quiz/QuizGameRenderer.h"
#include "storygames/quiz/QuizGameStore.h"
#include "storygames/tileswap/SlidePuzzleBoardRenderer.h"
#include "storygames/tileswap/SlidePuzzleStore.h"
#include "storygames/whack/WhacGameBoardRenderer.h"
#include "storygames/whack/WhacGameStore.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "tests/support/games/BrickBreakerMoves.h"
#include "tests/support/games/PuzzleMoves.h"

namespace vta::test {
namespace {

constexpr const char* kShelf = "BrandedContent1";
constexpr const char* kLoadingScreen = "StoryPlayerScene/NonCustomizableStoryRoot/StoryOverlayCanvas/Loading/LoadingContainer";
constexpr const char* kPageCamera = "StoryPlayerScene/NonCustomizableStoryRoot/PageCamera";
// The drivers' frame budgets count in thirtieths of a second, so Frames(90) allows 2700 passes of
// a loop. Rounding up keeps a part of a frame as a whole one.
constexpr float kFrame = 1.0f / 30;

// Projects through the main camera and drops the depth, so world positions can be compared with,
// or used as, touch positions. A main camera must exist.
engine::Vector2 OnScreen(engine::Vector3 world) {
  const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

engine::Vector2 OnScreen(const engine::SceneObject& object) { return OnScreen(object.GetTransform().Position()); }

int Frames(float seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }

::testing::AssertionResult Failure(const std::string& why) { return ::testing::AssertionFailure() << why; }

// The game ended (its store closed), or why not.
::testing::AssertionResult Ended(MiniGameState state, const std::string& game) {
  // Closed says that the game is over, not how it went. The brick breaker's drivers therefore look
  // at the lives left too.
  if (state != MiniGameState::Closed) return Failure("the " + game + " did not end");
  return ::testing::AssertionSuccess();
}

// One finger held on a game's drag area low on the screen, moved sideways by what the game needs each
// frame; at the screen's edge it lifts and comes down again in the middle.
class DragFinger {
 public:
  // Keeps a reference, so the road must outlive the finger. Nothing is pressed until the first
  // Step.
  explicit DragFinger(Road& road) : m_road(road) {}
  // A driver that returns early still lifts its finger, so the next step does not start with a
  // touch held down.
  ~DragFinger() { Lift(); }
  // Moves by dx pixels relative to the last touch, not to a place on the screen. A lifted finger
  // first comes down at the middle and then makes the move in the same call.
  void Step(float dx) {
    if (!m_down) {
      m_at = {960, 100};
      m_road.PressAt(m_at);
      m_down = true;
    }
    // At x 1870 a dx of 15 would reach 1885, past 1880, so the finger lifts, comes down at 960 and
    // ends at 975. From the middle a dx of up to 920 either way fits, which is what ends the
    // recursion; callers must keep within it.
    if (m_at.x + dx < 40 || m_at.x + dx > 1880) {
      Lift();
      Step(dx);
      return;
    }
    m_at.x += dx;
    m_road.Move(m_at, 1);
  }
  // May be called on a finger already lifted: the flag keeps Release to one call for each press.
  void Lift() {
    if (m_down) m_road.Release();
    m_down = false;
  }

 private:
  Road& m_road;
  // Holds the touch's place only while m_down is true; the next press sets it back to the middle.
  engine::Vector2 m_at;
  bool m_down = false;
};

}  // namespace

// Null until the store exists, so waits can poll it while the story scene is still loading.
// Callers have to check the result.
StoryNavigationStore* StoryRoad::Navigation() {
  return StoryNavigationStore::InstanceExists() ? StoryNavigationStore::Instance() : nullptr;
}

// Gives the Index of the last page in list order that is marked as a milestone: with milestones at
// 2 and 5 it is 5. Without a story, or without a milestone in it, the answer is -1.
int StoryRoad::LastMilestonePage() {
  const StoryNavigationStore* store = Navigation();
  if (!store || !store->CurrentStory) return -1;
  int last = -1;
  for (const StoryPage& page : store->CurrentStory->Pages)
    if (page.IsMilestone) last = page.Index;
  return last;
}

StoryRoad::Result StoryRoad::OpenStoryFromTheShelf(Road& road, bool firstStart) {
  return steps::OpenFromThePlayRoom(road, kShelf, "StoryPlayerScene", firstStart);
}

StoryRoad::Result StoryRoad::UntilPageShown(Road& road, int index, float seconds) {
  // The store and the page renderer are looked up again at each poll and must both name this
  // index, so a store that has moved on while the old page is still up does not count. The loading
  // screen must be gone too, as it would cover the page.
  return road.Until("page " + std::to_string(index) + " is shown", [&] {
    const StoryNavigationStore* store = Navigation();
    const StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer();
    return store && store->CurrentState == StoryNavigationStore::State::Page && store->CurrentPageIndex == index &&
           page && page->Page && page->Page->Index == index && !road.IsActive(kLoadingScreen);
  }, seconds);
}

// Finds the button by what its tap does rather than by its name, and taps the first match by its
// scene path. The result is the tap's own; it does not wait for the page to turn.
StoryRoad::Result StoryRoad::TapNavigation(Road& road, StoryActionType action) {
  const StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer();
  if (!page) return Failure("no page is shown");
  for (const StoryElementRenderer* button : page->NavigationRenderers())
    if (button->Element.OnTapAction.Type == action) return road.Tap(button->GetTransform().Path());
  return Failure(std::string("the page has no ") + ToString(action) + " button");
}

StoryRoad::Result StoryRoad::ElementsOnScreen() {
  const StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer();
  if (!page) return Failure("no page is shown");
  // One pixel of slack on each side of 1920 by 1080: an edge may lie anywhere from -1 to 1921
  // across and from -1 to 1081 up, so rounding does not fail an element that fills the screen.
  const engine::Rect screen(-1, -1, 1922, 1082);
  for (const StoryElementRenderer* element : page->ElementRenderers()) {
    const engine::Rect shown = engine::RectTransformUtility::ScreenRectOf(element->Object());
    if (shown.xMin() < screen.xMin() || shown.yMin() < screen.yMin() || shown.xMax() > screen.xMax() ||
        shown.yMax() > screen.yMax())
      return Failure("element " + element->Element.Id + " reaches past the screen: " + std::to_string(shown.x) + "," +
                     std::to_string(shown.y) + " " + std::to_string(shown.width) + "x" + std::to_string(shown.height));
  }
  return ::testing::AssertionSuccess();
}

StoryRoad::Result StoryRoad::BackgroundDrawnOnce(Road& road) {
  const std::shared_ptr<engine::Texture2D> frame = road.Picture();
  if (!frame) return Failure("no picture");
  // Samples one column near the left edge. On a picture 1080 high this compares 41 pairs of
  // neighbours, from 200 up to 1020.
  constexpr int kX = 60, kStep = 20;
  int jumps = 0;
  engine::Color32 last = frame->GetPixel32(kX, 200);
  for (int y = 200 + kStep; y < frame->Height() - 40; y += kStep) {
    const engine::Color32 now = frame->GetPixel32(kX, y);
    // The three channel differences are added up: 10, 8 and 7 make 25 and count as a jump, 8, 8
    // and 8 make 24 and do not. Comparing neighbours, not the first sample, lets a slow shading
    // pass, while a single hard seam fails the page.
    if (std::abs(now.r - last.r) + std::abs(now.g - last.g) + std::abs(now.b - last.b) > 24) ++jumps;
    last = now;
  }
  if (jumps > 0)
    return Failure("the background repeats down the page (" + std::to_string(jumps) + " jumps)") << road.KeepEvidence("background-repeated");
  return ::testing::AssertionSuccess();
}

StoryRoad::Result StoryRoad::ShowsItsBoard(Road& road) {
  engine::SceneObject* pageCamera = engine::Find(kPageCamera);
  if (!pageCamera) return Failure("the story scene has no page camera");
  // The page camera renders by itself and the screen is captured at once, which gives the page
  // without its game. This has to come before the full picture is taken for comparison.
  pageCamera->GetComponent<engine::Camera>()->Render();
  const std::shared_ptr<engine::Texture2D> bare = engine::ScreenCapture::CaptureScreenshotAsTexture();
  const std::shared_ptr<engine::Texture2D> frame = road.Picture();
  if (!bare || !frame) return Failure("no picture");
  int differing = 0, looked = 0;
  const int w = frame->Width(), h = frame->Height();
  // Every fourth pixel each way is enough to find a board: 480 by 270, or 129600 samples, on a
  // 1920 by 1080 picture. Both pictures are read at the same coordinates, so they must be of one
  // size.
  for (int y = 0; y < h; y += 4)
    for (int x = 0; x < w; x += 4) {
      const engine::Color32 a = frame->GetPixel32(x, y), b = bare->GetPixel32(x, y);
      ++looked;
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++differing;
    }
  // At least one sample in a hundred must differ. Of 129600 samples 1296 pass and 1295 fail.
  // Multiplying instead of dividing keeps the comparison exact in whole numbers.
  if (differing * 100 < looked)
    return Failure("the game's board is not drawn: " + std::to_string(differing) + " of " + std::to_string(looked) +
                   " pixels differ from the bare page") << road.KeepEvidence("no-board");
  return ::testing::AssertionSuccess();
}

StoryRoad::Result StoryRoad::PlayToAWin(Road& road, StoryGameKind kind) {
  // There is no default case, so a compiler that warns about unhandled enum values can point out a
  // new kind of game. None falls through to the failure below.
  switch (kind) {
    case StoryGameKind::Quizz: return PlayQuiz(road);
    case StoryGameKind::Bucket: return PlayCatch(road);
    case StoryGameKind::DrawingActivity: return PlayColouring(road);
    case StoryGameKind::Arkanoid: return PlayBrickBreaker(road);
    case StoryGameKind::Memory: return PlayCardPairs(road);
    case StoryGameKind::SlidePuzzle: return PlayTileSwap(road);
    case StoryGameKind::JigsawPuzzle: return PlayJigsaw(road);
    case StoryGameKind::Whac: return PlayWhack(road);
    case StoryGameKind::None: break;
  }
  return Failure("no game on the page");
}

StoryRoad::Result StoryRoad::PlayQuiz(Road& road) {
  QuizGameStore* store = QuizGameStore::Instance();
  QuizGameRenderer* quiz = engine::FindObjectOfType<QuizGameRenderer>();
  if (!store || !quiz) return Failure("no quiz");
  // The budget counts passes of this loop; the half second after each tap comes on top of it.
  for (int frame = 0; frame < Frames(90) && store->GameState == MiniGameState::Playing; ++frame) {
    road.Frames(1);
    // While the quiz is blocked no answer is tried, but the frame above has already passed, so the
    // wait moves on.
    if (quiz->Blocked()) continue;
    for (const auto& control : quiz->Controls())
      if (control && control->Object().ActiveInHierarchy() && control->Answer() && control->Answer()->IsValid &&
          control->CanClick()) {
        if (auto tapped = road.Tap(control->GetTransform().Path()); !tapped) return tapped;
        road.Seconds(0.5f);
        // Leaves the list after one tap, since the answer may have changed the controls. The next
        // pass reads them afresh.
        break;
      }
  }
  return Ended(store->GameState, "quiz");
}

StoryRoad::Result StoryRoad::PlayCatch(Road& road) {
  BucketGameStore* store = BucketGameStore::Instance();
  BucketGamePaddleRenderer* bucket = engine::FindObjectOfType<BucketGamePaddleRenderer>();
  if (!store || !bucket) return Failure("no catch game");
  // One finger on the drag area follows the lowest good item; its first move starts the drops.
  DragFinger finger(road);
  // Three moves of 15 pixels, 45 in all, get the game going before there is an item to follow.
  for (int frame = 0; frame < 3; ++frame) finger.Step(15);
  for (int frame = 0; frame < Frames(120) && store->GameState == MiniGameState::Playing; ++frame) {
    // Chosen anew each frame: the good item with the smallest y is the next to reach the bucket.
    // Bad items are passed over, and the result stays null when no good one is falling.
    const BucketDropItem* lowest = nullptr;
    for (const auto& item : BucketGameSpawnRenderer::ActiveItems())
      if (item && !item->Bad && (!lowest || item->GetTransform().Position().y < lowest->GetTransform().Position().y))
        lowest = item.Get();
    // The move is the gap between item and bucket, capped at 40 pixels a frame: an item 200 pixels
    // to the right gives 40, one 12 to the left gives -12. With nothing to follow the step is 0,
    // which keeps the finger down and still lets a frame pass.
    finger.Step(lowest ? std::clamp(OnScreen(lowest->Object()).x - OnScreen(bucket->Object()).x, -40.0f, 40.0f) : 0);
  }
  finger.Lift();
  return Ended(store->GameState, "catch game");
}

StoryRoad::Result StoryRoad::PlayColouring(Road& road) {
  DAStore* store = DAStore::Instance();
  DAPageRenderer* page = engine::FindObjectOfType<DAPageRenderer>();
  DAPaletteRenderer* palette = engine::FindObjectOfType<DAPaletteRenderer>();
  if (!store || !page || !page->Picture() || !palette) return Failure("no colouring page");
  // The page's tappable buttons are found and kept above the picture.
  const ButtonsTopMost* onTop = engine::FindObjectOfType<ButtonsTopMost>();
  const StoryPageRenderer* story = StoryPageRenderer::CurrentPageRenderer();
  // The count must be exact: the page's navigation buttons plus one for the star.
  if (!onTop || !story || onTop->Raised() != static_cast<int>(story->NavigationRenderers().size() + 1))
    return Failure("the colouring page did not find the page's buttons and its star to keep on top");
  DrawableTextureContainer& picture = *page->Picture();
  const engine::Color32 white = DrawableTextureContainer::White;
  // Looks at odd columns and rows only, a quarter of the pixels, and returns the first white one
  // in row order. A white area that touches no odd row and column together is not found; no find
  // at all gives an empty result.
  const auto firstWhite = [&]() -> std::optional<std::pair<int, int>> {
    for (int y = 1; y < picture.Height; y += 2)
      for (int x = 1; x < picture.Width; x += 2)
        if (picture.At(x, y) == white) return std::pair{x, y};
    return std::nullopt;
  };
  const engine::Rect shown = engine::RectTransformUtility::ScreenRectOf(page->m_Image->Object());
  int fills = 0;
  // Twelve tries for three fills, because a pick that leaves the current colour white is skipped
  // and uses up a try without a fill.
  for (int step = 0; step < 12 && fills < 3; ++step) {
    const auto target = firstWhite();
    if (!target) break;
    const auto& cells = palette->Scroller->ActiveCells();
    if (cells.empty()) return Failure("the palette shows no colours");
    // Walks through the visible colours and wraps round: with five cells, step 5 takes the first
    // again. The cells are read at each step because the list reuses them.
    auto* pick = cells[static_cast<size_t>(step) % cells.size()].object->GetComponent<DAColorPickRenderer>();
    if (auto tapped = road.TapAt(engine::RectTransformUtility::ScreenCenterOf(pick->InnerChildTransform->Object()));
        !tapped)
      return tapped;
    road.Seconds(0.3f);
    // Filling white with white would change nothing, and the check below would then blame the tap.
    if (store->CurrentColor == white) continue;
    // Turns the picture's pixel into a screen point, with the half added to hit its centre. Column
    // 1 of a picture 100 wide, shown 500 wide from x 200, is tapped at 200 + 1.5 / 100 * 500 =
    // 207.5.
    road.TapAt({shown.x + (static_cast<float>(target->first) + 0.5f) / static_cast<float>(picture.Width) * shown.width,
                shown.y + (static_cast<float>(target->second) + 0.5f) / static_cast<float>(picture.Height) * shown.height});
    road.Seconds(0.3f);
    // Reads back the very pixel that was aimed at, so a fill that landed elsewhere is caught.
    if (picture.At(target->first, target->second) == white) return Failure("a tap on a white region left it white");
    ++fills;
  }
  if (fills < 3) return Failure("the colouring page took " + std::to_string(fills) + " colours");
  return ::testing::AssertionSuccess();
}

namespace {

// One finger on the drag area takes the paddle where the play says, at a quick child's pace (in pixels
// a second of the app's clock, whatever frame rate the app runs at), lifting for the tap that launches a
// new ball. Until the game ends or `seconds` have passed.
::testing::AssertionResult PlayTheBall(Road& road, BrickBreakerPlay play, float seconds) {
  ArkanoidStore* store = ArkanoidStore::Instance();
  ArkanoidPaddleRenderer* paddle = engine::FindObjectOfType<ArkanoidPaddleRenderer>();
  if (!store || !paddle) return Failure("no brick breaker");
  // The screen distance between two world points one unit apart. Taking the difference cancels the
  // camera's own offset and leaves the scale that turns the finger's speed into pixels.
  const float pixelsPerUnit = OnScreen(engine::Vector3{1, 0, 0}).x - OnScreen(engine::Vector3{0, 0, 0}).x;
  const float pace = kBrickBreakerFingerSpeed * pixelsPerUnit;
  DragFinger finger(road);
  const double start = engine::Time::UnscaledElapsed();
  double last = start;
  while (engine::Time::UnscaledElapsed() - start < seconds && store->GameState == MiniGameState::Playing) {
    const double now = engine::Time::UnscaledElapsed();
    // The time since the last pass sets how far the finger may go, with at least a sixtieth of a
    // second counted. Without that floor the first pass, where almost no time has gone by, would
    // hardly move.
    const float step = pace * static_cast<float>(std::max(now - last, static_cast<double>(kFrame) / 2));
    last = now;
    const BrickBreakerMove move = NextBrickBreakerMove(*paddle, play);
    if (move.launch) {
      // The held finger must be up first, so that the launch arrives as a tap of its own and not
      // as part of the drag.
      finger.Lift();
      road.TapAt({960, 540});
      continue;
    }
    const engine::Vector3 at = paddle->GetTransform().Position();
    // The wanted x is projected at the paddle's own height and depth, so the difference is purely
    // sideways and in the pixels the finger moves by.
    const float dx = OnScreen(engine::Vector3{move.paddleX, at.y, at.z}).x - OnScreen(at).x;
    if (std::abs(dx) > 0.5f) {
      finger.Step(std::clamp(dx, -step, step));
    } else {
      // Within half a pixel the paddle counts as in place. A frame must still pass here, or
      // neither the game nor its clock would move on.
      road.Frames(1);
    }
  }
  // Success means only that the play was carried out, even if the time ran out with the game still
  // going. The callers read the outcome from the store.
  return ::testing::AssertionSuccess();
}

// How the brick breaker stands, for a step that did not end it as it should.
std::string BrickBreakerState(const ArkanoidStore& store) {
  // Any state but Playing reads as ended, so the lives and bricks beside it are what tell a win
  // from a loss.
  const char* state = store.GameState == MiniGameState::Playing ? "still playing" : "ended";
  return std::string(state) + ", lives left: " + std::to_string(store.CurrentLives) +
         ", bricks left: " + std::to_string(engine::FindObjectsOfType<ArkanoidBlock>().size());
}

}  // namespace

StoryRoad::Result StoryRoad::PlayBrickBreakerLikeAYoungChild(Road& road, float seconds) {
  ArkanoidStore* store = ArkanoidStore::Instance();
  ArkanoidPaddleRenderer* paddle = engine::FindObjectOfType<ArkanoidPaddleRenderer>();
  if (!store || !paddle) return Failure("no brick breaker");
  // A young child's finger sweeps the paddle from side to side, turning a little before the ball's side
  // when the ball comes down, never aiming. The child's pace is in pixels a second of the app's clock,
  // whatever frame rate the app runs at (it runs faster while touched).
  constexpr float kSweep = 660.0f;
  // Where the bricks stand, and their colour there, as the frame shows them before the play.
  frame::Region bricks;
  {
    // The limits start the wrong way round, so an empty field leaves left greater than right and
    // is caught below.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const ArkanoidBlock* block : engine::FindObjectsOfType<ArkanoidBlock>()) {
      const engine::Vector2 at = OnScreen(block->Object());
      left = std::min(left, at.x), right = std::max(right, at.x), bottom = std::min(bottom, at.y), top = std::max(top, at.y);
    }
    if (left > right) return Failure("no bricks on the field");
    // The region spans the blocks' positions, not their outer edges. The added 1 keeps it at least
    // a pixel high when the bricks stand in a single row.
    bricks = {static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left) + 1,
              static_cast<int>(top - bottom) + 1};
  }
  const auto before = road.Picture();
  if (!before) return Failure("no frame");
  // The commonest colour stands for the bricks. It is confirmed on the picture before the play,
  // because its absence at the end proves nothing unless it was there at the start.
  const engine::Color32 brick = frame::MostOf(*before, bricks);
  if (auto drawn = frame::DrawnHere(road, *before, bricks, brick, 0.3, "the bricks"); !drawn) return drawn;
  DragFinger finger(road);
  float direction = 1;
  // Where the sweep wants the paddle, in screen pixels. It is kept apart from the paddle's real
  // place, which may lag behind it.
  float at = 960;
  const double start = engine::Time::UnscaledElapsed();
  double last = start;
  while (engine::Time::UnscaledElapsed() - start < seconds && store->GameState == MiniGameState::Playing) {
    const double now = engine::Time::UnscaledElapsed();
    // At 660 pixels a second a pass of a thirtieth of a second moves 22 pixels and one of a
    // sixtieth 11, so the sweep covers the same ground at either rate.
    const float step = kSweep * static_cast<float>(now - last);
    last = now;
    ArkanoidBall* ball = paddle->CurrentBall();
    if (ball && !ball->IsBallMoving && paddle->BallReady()) {
      finger.Lift();
      road.TapAt({960, 540});
      // The sweep takes up again from where the paddle really is; an old target would make it rush
      // across after each launch.
      at = OnScreen(paddle->Object()).x;
      continue;
    }
    if (ball && ball->IsBallMoving) {
      const float ballX = OnScreen(ball->Object()).x;
      // The sweep runs on until it is 400 pixels past the ball: going right at 1000, it turns once
      // the ball is left of 600. The limits at 1700 and 220 turn it wherever the ball is.
      if (at > 1700 || (direction > 0 && ballX < at - 400)) direction = -1;
      if (at < 220 || (direction < 0 && ballX > at + 400)) direction = 1;
      at += direction * step;
      // The finger makes up the gap between target and paddle, by at most two steps a pass: at a
      // step of 22 a gap of 60 gives 44. This lets a lagging paddle catch up without a leap.
      finger.Step(std::clamp(at - OnScreen(paddle->Object()).x, -step * 2, step * 2));
    } else {
      road.Frames(1);
    }
  }
  // A win needs the game closed with a life left, so running out of time and running out of lives
  // both fail. The bricks left are worked out from the score: 12 blocks and 30 points at 10 each
  // leave 9. The max keeps an item score of 0 from dividing by zero.
  if (store->GameState != MiniGameState::Closed || store->CurrentLives <= 0)
    return Failure("a young child's play did not win the brick breaker in " + std::to_string(static_cast<int>(seconds)) +
                   " s (lives left: " + std::to_string(store->CurrentLives) + ", bricks left: " +
                   std::to_string(store->GeneratedBlocks - store->CurrentScore / std::max(1, store->ItemScore)) + ")");
  // Taken once the game has closed, to check the same region for the same colour as before the
  // play. The store's word alone would not show that the field is seen empty.
  const auto won = road.Picture();
  if (!won) return Failure("no frame");
  return frame::NotDrawnHere(road, *won, bricks, brick, 0.02, "a brick left on the won field");
}

StoryRoad::Result StoryRoad::PlayBrickBreaker(Road& road) {
  ArkanoidStore* store = ArkanoidStore::Instance();
  if (!store) return Failure("no brick breaker");
  // The time limit is worked out from the store as it stands before the play and from the way of
  // playing, so aiming and dodging can have different limits.
  const float bound = BrickBreakerBound(*store, BrickBreakerPlay::Aim);
  if (auto played = PlayTheBall(road, BrickBreakerPlay::Aim, bound); !played) return played;
  if (store->GameState != MiniGameState::Closed || store->CurrentLives == 0)
    return Failure("aimed play did not win the brick breaker in " + std::to_string(static_cast<int>(bound)) + " s (" +
                   BrickBreakerState(*store) + ")");
  return ::testing::AssertionSuccess();
}

StoryRoad::Result StoryRoad::LoseTheBrickBreaker(Road& road) {
  ArkanoidStore* store = ArkanoidStore::Instance();
  if (!store) return Failure("no brick breaker");
  const float bound = BrickBreakerBound(*store, BrickBreakerPlay::Dodge);
  if (auto played = PlayTheBall(road, BrickBreakerPlay::Dodge, bound); !played) return played;
  // The mirror of the winning check: the game must have closed with no lives left. A game that
  // closed with lives to spare was won by accident, and one still playing ran out of time.
  if (store->GameState != MiniGameState::Closed || store->CurrentLives != 0)
    return Failure("a paddle kept out of the ball's way did not lose the brick breaker in " +
                   std::to_string(static_cast<int>(bound)) + " s (" + BrickBreakerState(*store) + ")");
  return ::testing::AssertionSuccess();
}

StoryRoad::Result StoryRoad::PlayCardPairs(Road& road) {
  MemGameStore* store = MemGameStore::Instance();
  MemBoardRenderer* board = engine::FindObjectOfType<MemBoardRenderer>();
  if (!store || !board) return Failure("no card pairs");
  if (auto ready = road.Until("the cards are dealt", [&] { return board->Ready(); }, 20); !ready) return ready;
  // The screen is checked once the cards are dealt and before the first tap, while the whole board
  // is still there.
  if (auto dealt = road.CheckScreen(); !dealt) return dealt;
  // Cards with the same ID belong together, so the board is cleared one ID after another without
  // guessing. IDs that no card has are passed over: with NumCards 6 and IDs 0 to 2, the last three
  // passes tap nothing.
  for (int id = 0; id < store->NumCards && store->GameState == MiniGameState::Playing; ++id) {
    bool some = false;
    for (const auto& card : board->Cards())
      if (card && card->ID == id && !card->IsMatched) {
        some = true;
        (void)road.Until("the card is still", [&] { return !card || !card->Animating(); }, 3);
        road.TapAt(OnScreen(card->Object()));
        // A card that is gone or already matched counts as turned, since the second of a pair may
        // be matched before this wait sees it face up.
        if (auto turned = road.Until("the card turns", [&] { return !card || card->IsMatched || !card->IsFaceDown; }, 3); !turned)
          return turned;
      }
    if (!some) continue;
    // The next ID waits until these cards are matched and at rest, so its taps do not fall into
    // their animation.
    if (auto matched = road.Until("the pair is matched", [&] {
          for (const auto& card : board->Cards())
            if (card && card->ID == id && (!card->IsMatched || card->Animating())) return false;
          return true;
        }, 5);
        !matched)
      return matched;
  }
  (void)road.Until("the card pairs end", [&] { return store->GameState == MiniGameState::Closed; }, 10);
  return Ended(store->GameState, "card pairs");
}

namespace {

PuzzleFinger RoadFinger(Road& road) {
  // Both functions hold the road by reference, so the finger must not outlive it. The result of a
  // drag is dropped; a drag that failed shows later as a puzzle that did not end.
  return {[&road](engine::Vector2 from, engine::Vector2 to, int frames) { road.Drag(from, to, frames); },
          [&road](float seconds) { road.Seconds(seconds); }};
}

}  // namespace

StoryRoad::Result StoryRoad::PlayTileSwap(Road& road) {
  SlidePuzzleStore* store = SlidePuzzleStore::Instance();
  SlidePuzzleBoardRenderer* board = engine::FindObjectOfType<SlidePuzzleBoardRenderer>();
  if (!store || !board) return Failure("no tile swap");
  // The solver works from the tiles' places on the board, so it must not start before the scramble
  // is done.
  if (auto scrambled = road.Until("the tiles are scrambled", [&] { return board->Scrambled(); }, 20); !scrambled)
    return scrambled;
  // The tiles come to rest on their scrambled cells.
  road.Seconds(1);
  const PuzzleFinger finger = RoadFinger(road);
  // Nothing is returned here; whether the moves solved the puzzle is read from the store closing
  // within the wait below.
  SolveTileSwap(*board, &finger);
  (void)road.Until("the tile swap ends", [&] { return store->GameState == MiniGameState::Closed; }, 10);
  return Ended(store->GameState, "tile swap");
}

StoryRoad::Result StoryRoad::PlayJigsaw(Road& road) {
  JigsawPuzzleStore* store = JigsawPuzzleStore::Instance();
  JigsawPuzzleBoardRenderer* board = engine::FindObjectOfType<JigsawPuzzleBoardRenderer>();
  if (!store || !board) return Failure("no jigsaw");
  if (auto thrown = road.Until("the pieces are thrown",
                               [&] { return board->PieceAt(0, 0) && board->PieceAt(0, 0)->Initialized; }, 20);
      !thrown)
    return thrown;
  // The wait above looks at the piece at 0, 0 alone, so this half second gives the others time to
  // settle before they are dragged.
  road.Seconds(0.5f);
  const PuzzleFinger finger = RoadFinger(road);
  SolveJigsaw(*board, &finger);
  (void)road.Until("the jigsaw ends", [&] { return store->GameState == MiniGameState::Closed; }, 10);
  return Ended(store->GameState, "jigsaw");
}

StoryRoad::Result StoryRoad::PlayWhack(Road& road) {
  WhacGameStore* store = WhacGameStore::Instance();
  if (!store) return Failure("no whack-a-mole");
  for (int frame = 0; frame < Frames(90) && store->GameState == MiniGameState::Playing; ++frame) {
    bool tapped = false;
    // Takes the first piece that is up and not already ending, so one hit is not spent twice on
    // the same piece. The pieces are searched for again after each tap, as the tap may change
    // which are active.
    for (WhacGamePieceRenderer* item : engine::FindObjectsOfType<WhacGamePieceRenderer>())
      if (item->Object().ActiveInHierarchy() && !item->Ending()) {
        road.TapAt(OnScreen(item->Object()));
        tapped = true;
        break;
      }
    // With nothing to hit, the pass has to let a frame go by itself, or the loop would use up its
    // budget while the game stood still.
    if (!tapped) road.Frames(1);
  }
  return Ended(store->GameState, "whack-a-mole");
}

}  // namespace vta::test
