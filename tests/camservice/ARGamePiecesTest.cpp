// The Letters game's pieces as the game's templates build them: on the island board of the fallback view
// on a portrait phone, however many cubes an answer needs (one up to every place of the board), the orbit
// camera sees each of them whole inside the screen, and the surprise stands on the board's ground, clear
// of every cube; a cube's animator shows its signs on the face turned to the camera; the AR aim flashes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camservice/ARFallbackModule.h"
#include "camservice/ARGameTemplates.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/ARGameRotateAround.h"
#include "appbase/model/IslandType.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/anim/Animator.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/ui/Image.h"
#include "camservice/argames/letters/ARBaseCube.h"
#include "framework/Theme/Theme.h"
#include "engine/space/Collider.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using engine::Bounds;
using engine::SceneObject;
using engine::Vector3;

std::vector<Vector3> Corners(const Bounds& b) {
  std::vector<Vector3> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back(b.center + Vector3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                         i & 4 ? b.extents.z : -b.extents.z));
  return corners;
}

bool Overlap(const Bounds& a, const Bounds& b) {
  return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().z < b.Max().z && b.Min().z < a.Max().z;
}

class ARGamePiecesTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterARGameTemplates(Eng().Templates());
    engine::Screen::SetResolution(1080, 1920);
  }
};

TEST_F(ARGamePiecesTest, EveryCubeOfAnyAnswerIsSeenWholeAndTheSurpriseStandsOnTheBoard) {
  SceneObject* placeholder = SceneObject::Create("GamePlaceholder");
  SceneObject* boardObject = engine::Instantiate(ARGameTemplateNames::Board(IslandType::Nature), &placeholder->GetTransform());
  ASSERT_TRUE(boardObject);
  auto* board = boardObject->GetComponent<ARGameEnvironment>();
  ASSERT_TRUE(board);
  board->InitEnvironment(true);
  SceneObject* surprise = engine::Instantiate(ARGameTemplateNames::SurpriseToken);
  ASSERT_TRUE(surprise);
  board->PlaceSurpriseLeftSide(surprise);
  const size_t places = board->SpawnPoints.size();
  ASSERT_GE(places, 14u) << "a word of a whole row of the answer box";

  auto* camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
  auto* orbit = camera->Object().AddComponent<ARGameRotateAround>();
  const Bounds ground = board->BoardMesh->GetBounds();
  std::vector<SceneObject*> cubes;
  for (size_t count = 1; count <= places; ++count) {
    SCOPED_TRACE(std::to_string(count) + " cubes");
    SceneObject* cube = engine::Instantiate(ARGameTemplateNames::LetterCube, board->CubesContainer.Get());
    ASSERT_TRUE(cube);
    cube->GetTransform().SetPosition(board->SpawnPoints[count - 1]);
    cubes.push_back(cube);
    // The game's view as it starts: the orbit set up anew, then kept round what stands on the board.
    orbit->Initialize(&placeholder->GetTransform(), camera, ARFallbackModule::OrbitDistance, ARFallbackModule::OrbitXAngle,
                      ARFallbackModule::OrbitYAngle, ARFallbackModule::OrbitSpeed, ARFallbackModule::OrbitMinRot,
                      ARFallbackModule::OrbitMaxRot);
    orbit->KeepInView(board->PlayPoints(), ARFallbackModule::KeepInViewMargin);
    for (SceneObject* shown : cubes)
      for (const Vector3& corner : Corners(shown->GetComponent<engine::Collider>()->GetBounds())) {
        const Vector3 v = camera->WorldToViewportPoint(corner);
        EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0)
            << shown->Name() << " at " << shown->GetTransform().Position().x << " is cut: " << v.x << ", " << v.y;
      }
    // Never so far that a cube is smaller than a child's fingertip (48 dp at 420 dpi is 126 px).
    const Bounds first = cubes.front()->GetComponent<engine::Collider>()->GetBounds();
    const float width = (camera->WorldToViewportPoint(first.center + Vector3(first.extents.x, 0, 0)).x -
                         camera->WorldToViewportPoint(first.center - Vector3(first.extents.x, 0, 0)).x) * 1080.0f;
    EXPECT_GE(width, 90.0f);
  }
  // The surprise on the ground, whole in view, clear of the cubes.
  for (const engine::Renderer* renderer : surprise->GetComponentsInChildren<engine::Renderer>()) {
    const Bounds b = renderer->GetBounds();
    EXPECT_NEAR(b.Min().y, ground.Max().y, 0.02f);
    EXPECT_TRUE(b.Min().x >= ground.Min().x && b.Max().x <= ground.Max().x && b.Min().z >= ground.Min().z - 0.01f &&
                b.Max().z <= ground.Max().z + 0.01f)
        << "the surprise stands off the board";
    for (SceneObject* cube : cubes) EXPECT_FALSE(Overlap(b, cube->GetComponent<engine::Collider>()->GetBounds())) << cube->Name();
    for (const Vector3& corner : Corners(b)) {
      const Vector3 v = camera->WorldToViewportPoint(corner);
      EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) << "the surprise is cut";
    }
  }
}

// The sign a cube shows: the plate of that name under the face its FaceContainer follows, active.
std::string SignShown(const ARBaseCube& cube) {
  if (!cube.FaceContainer) return "none";
  for (const engine::Transform* plate : cube.FaceContainer->GetTransform().Children())
    if (plate->Object().ActiveSelf()) return plate->Object().Name();
  return "none";
}

TEST_F(ARGamePiecesTest, ACubeShowsItsSignOnTheFaceTowardTheCameraAndRestsAgain) {
  auto* camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->Object().SetTag("MainCamera");
  camera->GetTransform().SetPosition(Vector3(0, 1, -4));
  SceneObject* object = engine::Instantiate(ARGameTemplateNames::LetterCube);
  ASSERT_TRUE(object);
  auto* cube = object->GetComponent<ARBaseCube>();
  ASSERT_TRUE(cube && cube->FaceContainer);
  cube->Init(1, "A");
  TickFrames(2);
  struct Case {
    void (*play)(ARBaseCube&);
    const char* sign;
  };
  for (const Case& c : {Case{[](ARBaseCube& b) { b.OnInvalidClick(); }, "Fail"},
                        Case{[](ARBaseCube& b) { b.PlayHintAnimation(); }, "Hint"},
                        Case{[](ARBaseCube& b) { b.OnValidCLick(); }, "Correct"}}) {
    SCOPED_TRACE(c.sign);
    c.play(*cube);
    TickSeconds(0.5f);
    EXPECT_EQ(SignShown(*cube), c.sign);
    // On the face nearest the camera, wherever the animation has turned it.
    const engine::Transform* face = cube->FaceContainer->GetTransform().Parent();
    ASSERT_TRUE(face);
    const Vector3 eye = engine::Camera::Main()->GetTransform().Position();
    for (const auto& other : cube->FaceList)
      EXPECT_LE(Vector3::Distance(face->Position(), eye), Vector3::Distance(other->GetTransform().Position(), eye) + 0.05f);
    TickSeconds(2.0f);
    EXPECT_EQ(SignShown(*cube), "none") << "the cube rests again";
    EXPECT_FALSE(cube->AnimationRunning);
  }
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

TEST_F(ARGamePiecesTest, TheAimFlashesGreenForARightCubeAndRedForAWrongOne) {
  SceneObject* game = engine::Instantiate(ARGameTemplateNames::Letters);
  ASSERT_TRUE(game);
  SceneObject* aim = nullptr;
  for (engine::Image* image : game->GetComponentsInChildren<engine::Image>(true))
    if (image->Object().Name() == "ARTarget") aim = &image->Object();
  ASSERT_TRUE(aim);
  // Shown on its own (the game keeps its root hidden until a surprise is loaded into it).
  aim->GetTransform().SetParent(nullptr, true);
  aim->SetActive(true);
  TickFrames(1);
  auto* animator = aim->GetComponent<engine::Animator>();
  auto* image = aim->GetComponent<engine::Image>();
  ASSERT_TRUE(animator && image);
  for (const bool fail : {true, false}) {
    SCOPED_TRACE(fail ? "wrong" : "right");
    animator->SetBool("Fail", fail);
    animator->SetTrigger("Pressed");
    TickSeconds(0.2f);
    EXPECT_EQ(engine::Color32(image->color), engine::Color32(fail ? theme::palette::Coral : theme::palette::Grass));
    TickSeconds(1.0f);
    EXPECT_EQ(engine::Color32(image->color), engine::Color32(theme::palette::OnFill)) << "the aim rests in its colour";
  }
}

}  // namespace
}  // namespace vta::test
