// The board every AR game is played on, the fallback view's orbit camera, the picture token and the
// game-store base.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "camservice/argames/ARGameActions.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/ARGameRotateAround.h"
#include "camservice/argames/ARGameUtils.h"
#include "camservice/argames/ARStoreInterface.h"
#include "camservice/argames/ARSurprise2DToken.h"
#include "engine/anim/Animator.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using engine::SceneObject;
using engine::Vector3;

// Builds small boards, cameras and stores by hand and checks them through frames, simulated
// touches and recorded actions. A board's fields are filled before InitEnvironment, which computes
// the spawn places and starts the watch on its visibility; the reveal and the celebration then run
// over ticked seconds and report through a callback or a dispatched action. The animator
// controllers made here hold parameters but no states, so the tests read back the flags that the
// board sets and the timing does not come from animation clips.
std::shared_ptr<engine::AnimatorController> BoardController() {
  auto ctrl = std::make_shared<engine::AnimatorController>();
  for (const char* name : {"Hidden", "Board", "WarpOut", "AniLoop"})
    ctrl->AddParameter(name, engine::AnimatorControllerParameterType::Bool);
  ctrl->AddParameter("Burst", engine::AnimatorControllerParameterType::Trigger);
  return ctrl;
}

// Base for the board, orbit, token and store tests. Touch state is static, so teardown resets it
// to keep a finger left down from reaching the next test.
class ARGameFrameTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    recorder.Attach();
  }
  void TearDown() override {
    recorder.Detach();
    engine::Input::Reset();
    EngineFixture::TearDown();
  }

  engine::Animator* AnimatorOn(const char* name, engine::Transform* parent) {
    auto* animator = SceneObject::Create(name, parent)->AddComponent<engine::Animator>(BoardController());
    return animator;
  }

  // A board under a parent of scale `scale`, anchors at the given world corners.
  ARGameEnvironment& Board(float scale, Vector3 start, Vector3 end) {
    SceneObject* placeholder = SceneObject::Create("GamePlaceholder");
    // The scale sits on the parent and not on the board, so spacing and heights have to be taken
    // from the inherited scale.
    placeholder->GetTransform().SetLocalScale(Vector3(scale, scale, scale));
    SceneObject* root = SceneObject::Create("Board", &placeholder->GetTransform());
    auto& board = *root->AddComponent<ARGameEnvironment>();
    engine::Transform* t = &root->GetTransform();
    board.SurpriseBoardCenter = SceneObject::Create("Center", t);
    board.SurpriseBoardSide = SceneObject::Create("Side", t);
    // Set apart from the centre so that the two places a surprise can stand in differ in position
    // as well as in parent.
    board.SurpriseBoardSide->GetTransform().SetLocalPosition(Vector3(-2, 0, 0));
    board.BubbleAnimator = AnimatorOn("Bubble", t);
    board.SurpriseAnimator = AnimatorOn("Stage", t);
    board.SpawnAnimator = root->AddComponent<engine::Animator>(BoardController());
    board.Terrain3D = SceneObject::Create("Terrain", t);
    board.Celebration = SceneObject::Create("Celebration", t);
    board.Celebration->SetActive(false);
    board.BoardMesh = SceneObject::Create("Mesh", t)->AddComponent<engine::MeshRenderer>();
    board.ARMeshes = {SceneObject::Create("Rock", t)->AddComponent<engine::MeshRenderer>()};
    board.AnchorStart = &SceneObject::Create("Start", t)->GetTransform();
    board.AnchorEnd = &SceneObject::Create("End", t)->GetTransform();
    // World positions, written after parenting: at scale 0.1 the anchors still land on the given
    // corners and are not shrunk with the board.
    board.AnchorStart->SetPosition(start);
    board.AnchorEnd->SetPosition(end);
    // Places are 0.25 apart, and the heights 0.25, 0.5 and 0.75 make three layers. These are board
    // units, multiplied by the parent's scale.
    board.CubeDistanceAR = 0.25f;
    board.MinCubeHeightAR = 0.25f;
    board.MaxCubeHeightAR = 0.75f;
    board.HeightCubeDistance = 0.25f;
    return board;
  }

  ActionRecorder recorder;
};

TEST_F(ARGameFrameTest, GridFillsTheAnchorsAreaCentredAndScaledWithTheBoardsParent) {
  struct Case {
    float scale;
    Vector3 start, end;
    size_t points;
  };
  // The first area is 1 by 0.5. At 0.25 a place that gives 4 columns and 2 rows (indices 0 to 3
  // and 0 to 1), and with three heights 4 x 2 x 3 = 24. A width of 0.1 holds no column, so the
  // last case must give an empty list.
  for (const Case& c : {Case{1.0f, {2, 0, 1}, {3, 0, 1.5f}, 24},     // nx 3, nz 1, three heights
                        Case{1.0f, {3, 0, 1.5f}, {2, 0, 1}, 24},     // anchors the other way round
                        Case{0.1f, {0.2f, 0, 0.1f}, {0.3f, 0, 0.15f}, 24},  // ten times smaller
                        Case{1.0f, {2, -1.2f, 1}, {3, -1.2f, 1.5f}, 24},     // on a floor below the camera
                        Case{1.0f, {0, 0, 0}, {0.1f, 0, 1}, 0}}) {   // too narrow: no column fits
    ARGameEnvironment& board = Board(c.scale, c.start, c.end);
    board.InitEnvironment(false);
    ASSERT_EQ(board.SpawnPoints.size(), c.points) << c.scale;
    // The limits below would keep their starting values on an empty list, so there is nothing more
    // to check.
    if (c.points == 0) continue;
    std::set<std::tuple<long, long, long>> distinct;
    float minX = 1e9f, minZ = 1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector3& p : board.SpawnPoints) {
      // Divided by the scale and rounded to thousandths, so that float noise cannot make one place
      // look like two and small boards are judged as strictly as large ones.
      distinct.emplace(std::lround(p.x / c.scale * 1000), std::lround(p.y / c.scale * 1000),
                       std::lround(p.z / c.scale * 1000));
      minX = std::min(minX, p.x);
      minZ = std::min(minZ, p.z);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(distinct.size(), c.points);
    const float lowX = std::min(c.start.x, c.end.x), lowZ = std::min(c.start.z, c.end.z);
    // Half a spacing from the lower corner: places stand in the middle of their cells, which
    // centres the grid. The lower corner is the smaller coordinate, whichever anchor holds it.
    EXPECT_NEAR(minX - lowX, 0.125f * c.scale, 1e-4f);
    EXPECT_NEAR(minZ - lowZ, 0.125f * c.scale, 1e-4f);
    // Heights count from the board's level.
    EXPECT_NEAR(minY, 0.25f * c.scale + c.start.y, 1e-5f);
    EXPECT_NEAR(maxY, 0.75f * c.scale + c.start.y, 1e-5f);
  }
}

// The cubes take the places in order: however the grid is shuffled, the first ones (a place in every even
// row of every column) stand clear of each other from the front, none a row behind or above another.
TEST_F(ARGameFrameTest, TheFirstPlacesStandClearOfEachOtherSeenFromTheFront) {
  ARGameEnvironment& board = Board(1.0f, {0, 0, 0}, {1.25f, 0, 0.75f});  // five columns, three rows, three heights
  for (int shuffle = 0; shuffle < 5; ++shuffle) {
    // Called again on the same board: the list has to be refilled and not appended to, or the
    // second round would hold 90 places.
    board.InitEnvironment(false);
    ASSERT_EQ(board.SpawnPoints.size(), 45u);
    // Five columns times the even rows 0 and 2 make these ten places.
    for (size_t i = 0; i < 10; ++i)
      for (size_t j = 0; j < i; ++j) {
        const Vector3 a = board.SpawnPoints[i], b = board.SpawnPoints[j];
        // Half a spacing in x means the same column; 0.375 in z is one and a half spacings, so it
        // catches the same row, at whatever height, and the row next to it. Rows 0 and 2 are 0.5
        // apart and pass.
        EXPECT_FALSE(std::fabs(a.x - b.x) < 0.125f && std::fabs(a.z - b.z) < 0.375f)
            << "places " << j << " and " << i << " stand in line, shuffle " << shuffle;
      }
  }
}

TEST_F(ARGameFrameTest, AnARBoardHidesItsTerrainAndARMeshesWhileTheFallbackBoardShowsThem) {
  for (bool is3D : {false, true}) {
    ARGameEnvironment& board = Board(1, {0, 0, 0}, {1, 0, 1});
    board.InitEnvironment(is3D);
    TickFrames(1);
    // The terrain is switched as an object, while the AR meshes stay active and have their
    // renderers switched.
    EXPECT_EQ(board.Terrain3D->ActiveSelf(), is3D);
    EXPECT_EQ(board.ARMeshes[0]->Enabled(), is3D);
    EXPECT_TRUE(board.SpawnAnimator->GetBool("Board"));
  }
}

TEST_F(ARGameFrameTest, TheRevealEndsWithTheSurpriseAtTheBoardsSideTurnedOnlyForOneSurprise) {
  for (int surpriseID : {7, ARGameEnvironment::TurnedSurpriseID}) {
    ARGameEnvironment& board = Board(1, {0, 0, 0}, {1, 0, 1});
    board.InitEnvironment(false);
    SceneObject* surprise = SceneObject::Create("Surprise");
    // Too large and inactive to begin with, so the reveal has to activate the surprise and bring
    // its scale back to 1 by itself.
    surprise->GetTransform().SetLocalScale(Vector3(3, 3, 3));
    surprise->SetActive(false);
    int completed = 0;
    board.ShowSurprise(surprise, [&] { ++completed; }, surpriseID);
    TickSeconds(6.5f);  // bubble shown and burst: the surprise stands in the middle
    EXPECT_EQ(surprise->GetTransform().Parent(), &board.SurpriseBoardCenter->GetTransform());
    EXPECT_TRUE(surprise->ActiveSelf());
    EXPECT_TRUE(board.BubbleAnimator->GetBool("Hidden"));
    TickSeconds(2.5f);
    // At 9.0 seconds the reveal is still running and by 9.6 it is over, so the callback falls
    // between the two. A change to one of its steps moves this window.
    EXPECT_EQ(completed, 0);
    TickSeconds(0.6f);
    ASSERT_EQ(completed, 1);
    engine::Transform& t = surprise->GetTransform();
    EXPECT_EQ(t.Parent(), &board.SurpriseBoardSide->GetTransform());
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-5f);
    // Forward is +z, so -1 means a half turn about the vertical axis; the ordinary surprise keeps
    // facing +1.
    const Vector3 facing = t.LocalRotation() * Vector3::Forward();
    EXPECT_NEAR(facing.z, surpriseID == ARGameEnvironment::TurnedSurpriseID ? -1.0f : 1.0f, 1e-4f) << surpriseID;
  }
}

TEST_F(ARGameFrameTest, TheCelebrationWarpsTheSurpriseOutHidesTheBoardAndEndsTheGame) {
  ARGameEnvironment& board = Board(1, {0, 0, 0}, {1, 0, 1});
  board.InitEnvironment(false);
  SceneObject* surprise = SceneObject::Create("Surprise");
  // The celebration starts from the side, where a reveal would have left the surprise, so its move
  // back to the centre can be seen.
  board.PlaceSurpriseLeftSide(surprise);
  EXPECT_EQ(surprise->GetTransform().Parent(), &board.SurpriseBoardSide->GetTransform());
  board.ShowCelebration();
  TickSeconds(4.0f);
  EXPECT_TRUE(board.Celebration->ActiveSelf());
  EXPECT_EQ(surprise->GetTransform().Parent(), &board.SurpriseBoardCenter->GetTransform());
  // The end of the game is announced after the warp and not when the celebration appears: nothing
  // at 4.0 seconds, the warp by 5.0, and the board hidden with one action by 8.6.
  EXPECT_EQ(recorder.Count<ARFinalAnimationComplete>(), 0);
  TickSeconds(1.0f);
  EXPECT_TRUE(board.SurpriseAnimator->GetBool("WarpOut"));
  TickSeconds(3.6f);
  EXPECT_TRUE(board.SpawnAnimator->GetBool("Hidden"));
  EXPECT_EQ(recorder.Count<ARFinalAnimationComplete>(), 1);
}

TEST_F(ARGameFrameTest, ABoardOutOfViewForItsTimeoutLeavesARonceAndAShorterAbsenceDoesNot) {
  struct Case {
    bool is3D;
    bool seenFirst;
    float hiddenFor;
    int switches;
  };
  // An absence of 9 seconds is forgiven and one of 10.5 is not, so the timeout lies between them.
  // Thirty seconds still give one switch, not one for each timeout. A board never seen does not
  // start the count, and the fallback board has nothing to fall back from.
  for (const Case& c : {Case{false, true, 9.0f, 0}, Case{false, true, 10.5f, 1}, Case{false, true, 30.0f, 1},
                        Case{false, false, 30.0f, 0}, Case{true, true, 30.0f, 0}}) {
    recorder.Clear();
    ARGameEnvironment& board = Board(1, {0, 0, 0}, {1, 0, 1});
    // Set before InitEnvironment, so that the case of a board never seen is hidden from its very
    // first frame.
    board.BoardMesh->SetVisibleToCameras(c.seenFirst);
    board.InitEnvironment(c.is3D);
    TickFrames(2);
    board.BoardMesh->SetVisibleToCameras(false);
    TickSeconds(c.hiddenFor);
    board.BoardMesh->SetVisibleToCameras(true);
    // Longer than the timeout, so a count that kept running after the board came back would show
    // up as an extra switch.
    TickSeconds(12.0f);
    const auto switches = recorder.Of<ARSwitchToFallback>();
    ASSERT_EQ(static_cast<int>(switches.size()), c.switches) << c.is3D << c.seenFirst << c.hiddenFor;
    if (!switches.empty()) {
      EXPECT_TRUE(switches[0]->Auto);
      EXPECT_EQ(switches[0]->Label, "OutOfFocus");
    }
    // Destroying the placeholder takes the whole board with it; a board left alive would keep
    // watching and could add switches to the next case.
    engine::Destroy(&board.GetTransform().Parent()->Object());
    TickFrames(1);
  }
}

// Sets up a camera orbiting a target that is away from the origin, so a mix-up of target and world
// coordinates shows in the distance checks.
class OrbitCameraTest : public ARGameFrameTest {
 protected:
  ARGameRotateAround& Orbit() {
    SceneObject* target = SceneObject::Create("Target");
    target->GetTransform().SetPosition(Vector3(1, 0, 2));
    SceneObject* cameraObject = SceneObject::Create("SceneCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    auto* orbit = cameraObject->AddComponent<ARGameRotateAround>();
    // The 7, 35 and 0.25 come back in the tests as the distance to the target, the pitch in
    // degrees and the degrees of yaw per pixel dragged.
    orbit->Initialize(&target->GetTransform(), camera, 7, 35, 0, 0.25f, -3600, 3600);
    return *orbit;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(OrbitCameraTest, ItStartsAtItsDistanceFacingTheTargetAndADragTurnsOnlyTheYaw) {
  ARGameRotateAround& orbit = Orbit();
  engine::Transform& t = orbit.GetTransform();
  EXPECT_NEAR(Vector3::Distance(t.Position(), Vector3(1, 0, 2)), 7.0f, 1e-4f);
  EXPECT_NEAR(t.EulerAngles().x, 35.0f, 1e-3f);
  engine::Input::BeginTouch(1, {100, 100});
  // A frame between touch and move lets the camera take the starting point, since the turn is
  // computed from the change between frames.
  TickFrames(1);
  engine::Input::MoveTouch(1, {180, 100});  // 80 px x 0.25 = 20 degrees of yaw
  TickFrames(1);
  EXPECT_NEAR(t.EulerAngles().y, 20.0f, 1e-3f);
  EXPECT_NEAR(t.EulerAngles().x, 35.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(t.Position(), Vector3(1, 0, 2)), 7.0f, 1e-4f);
  const Vector3 toTarget = (Vector3(1, 0, 2) - t.Position()).Normalized();
  // A dot product of 1 between two unit vectors means that the camera still looks straight at the
  // target after it has moved.
  EXPECT_NEAR(Vector3::Dot(toTarget, t.Forward()), 1.0f, 1e-4f);
}

TEST_F(OrbitCameraTest, APinchChangesTheFieldOfViewWithinItsLimits) {
  struct Case {
    float from, to;  // the second finger's x; the first stays at 0
    float fieldOfView;
  };
  // From 60 degrees, each pixel of finger distance counts half a degree, and closing the fingers
  // widens the view. 300 to 280 gives 60 + 10 = 70 and 200 to 220 gives 50. 300 to 200 would give
  // 110 and stops at 89.9; 200 to 600 would give -140 and stops at 20.
  for (const Case& c : {Case{300, 200, 89.9f}, Case{300, 280, 70.0f}, Case{200, 600, 20.0f},
                        Case{200, 220, 50.0f}}) {
    ARGameRotateAround& orbit = Orbit();
    engine::Input::BeginTouch(1, {0, 0});
    engine::Input::BeginTouch(2, {c.from, 0});
    TickFrames(1);
    engine::Input::MoveTouch(2, {c.to, 0});
    TickFrames(1);
    EXPECT_NEAR(camera->fieldOfView, c.fieldOfView, 1e-3f) << c.from << " -> " << c.to;
    // Both fingers are lifted before the next case puts touches 1 and 2 down again.
    engine::Input::Reset();
    engine::Destroy(&orbit.Object());
    TickFrames(1);
  }
}

TEST(ARGameUtilsTest, SpeechTimeGrowsWithTheTextsCharacters) {
  // The base of 0.8 seconds applies even to an empty text, and each character adds 0.05: twenty
  // give 0.8 + 1.0 = 1.8.
  EXPECT_FLOAT_EQ(ARGameUtils::GetStringSpeechDuration(""), 0.8f);
  EXPECT_FLOAT_EQ(ARGameUtils::GetStringSpeechDuration("twenty characters!!!"), 1.8f);
  // Five bytes in UTF-8 but three characters, so 0.8 + 0.15 = 0.95. Counting bytes would give
  // 1.05.
  EXPECT_FLOAT_EQ(ARGameUtils::GetStringSpeechDuration("\xC3\xA9t\xC3\xA9"), 0.95f);  // three letters
}

class TokenAndStoreTest : public ARGameFrameTest {};

// The least a game store must define, plus Finish, which sets the base's completed flag so that a
// test can watch it being cleared.
class SampleGameStore : public ARGameBaseStore<SampleGameStore> {
 public:
  int FluxStoreID() const override { return 1999; }
  void OnDispatch(Flux::ActionPtr) override {}
  bool IsGameCompleted() const override { return m_IsGameCompleted; }
  void Finish() { m_IsGameCompleted = true; }
};

TEST_F(TokenAndStoreTest, TheTokenShowsItsPictureAndTheStoreKeepsWhatItWasLoadedWith) {
  auto* token = SceneObject::Create("Token")->AddComponent<ARSurprise2DToken>();
  token->PlaceHolder = token->Object().AddComponent<engine::MeshRenderer>();
  auto shared = std::make_shared<engine::Material>();
  token->PlaceHolder->SetSharedMaterial(shared);
  auto picture = std::make_shared<engine::Texture2D>(4, 4);
  token->SetTexture(picture);
  // The picture goes into the renderer's own material instance, which is why the shared material
  // below stays without a texture.
  EXPECT_EQ(token->PlaceHolder->GetMaterial()->GetTexture("_MainTexture"), picture);
  EXPECT_EQ(shared->GetTexture("_MainTexture"), nullptr);  // other tokens keep theirs

  SampleGameStore* store = SampleGameStore::Instance();
  // Marks the store completed first, so that the check after Load proves that loading a new game
  // clears the flag.
  store->Finish();
  auto data = std::make_shared<SurpriseLoadResult>();
  data->SurpriseID = 42;
  int completed = 0;
  store->Load(true, data, [&] { ++completed; }, &token->Object());
  EXPECT_FALSE(store->IsGameCompleted());
  EXPECT_TRUE(store->IsAR());
  EXPECT_EQ(store->SurpriseData(), data);
  EXPECT_EQ(store->SurpriseGO(), &token->Object());

  auto child = std::make_shared<ChildSurpriseData>();
  // The store marks the child's data visible in place, then sends the same object on with the
  // surprise ID from the data it was loaded with.
  store->UpdateSurpriseInfo(child);
  EXPECT_TRUE(child->IsVisible);
  const auto updates = recorder.Of<SPUpdateSurpriseData>();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0]->SurpriseID, 42);
  EXPECT_EQ(updates[0]->ChildData, child);
}

}  // namespace
}  // namespace vta::test
