// The bendable sheet: flat it is the quad's grid; bent, the curled part rolls on a cylinder that keeps the
// sheet's length, toward the viewer or away, along either axis; the mesh follows a bend set by an animation
// at the end of the frame.

#include "engine/media/drawing/BendableMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/media/drawing/Mesh.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

constexpr float kPi = 3.14159265358979323846f;

class BendableMeshTest : public EngineFixture {
 protected:
  engine::BendableMesh& Make(float width, float height, int columns) {
    auto* object = engine::SceneObject::Create("Sheet");
    auto* sheet = object->AddComponent<engine::BendableMesh>();
    sheet->width = width;
    sheet->height = height;
    sheet->columns = columns;
    sheet->rows = 2;
    sheet->UpdateMeshImmediate();
    return *sheet;
  }
};

TEST_F(BendableMeshTest, AFlatSheetIsTheQuadsGridFacingTheViewer) {
  engine::BendableMesh& sheet = Make(1.92f, 1.08f, 4);
  const engine::Mesh& mesh = *sheet.GetMesh();
  ASSERT_TRUE(mesh.IsValid());
  EXPECT_EQ(mesh.vertices.size(), 5u * 3u);
  EXPECT_EQ(mesh.triangles.size(), 4u * 2u * 6u);
  engine::Bounds b = mesh.GetBounds();
  EXPECT_NEAR(b.Size().x, 1.92f, 1e-5f);
  EXPECT_NEAR(b.Size().y, 1.08f, 1e-5f);
  EXPECT_NEAR(b.Size().z, 0, 1e-6f);
  for (const engine::Vector3& n : mesh.normals) EXPECT_NEAR(n.z, -1, 1e-5f);
  // The object's mesh filter shows the sheet.
  EXPECT_EQ(sheet.GetComponent<engine::MeshFilter>()->sharedMesh, sheet.GetMesh());
}

TEST_F(BendableMeshTest, TheCurledPartRollsOnACylinderThatKeepsTheLength) {
  struct Case {
    engine::BendAxis axis;
    float angle, start;
    engine::Vector3 farEdge;  // the deformed point at u = v = 1 (AlongX: the right edge's top corner)
  };
  const float r = 0.5f / kPi;  // half a unit sheet rolled through 180 degrees
  const Case cases[] = {
      {engine::BendAxis::AlongX, 0, 0.5f, {0.5f, 0.5f, 0}},
      {engine::BendAxis::AlongX, 180, 0.5f, {0, 0.5f, -2 * r}},
      {engine::BendAxis::AlongX, -180, 0.5f, {0, 0.5f, 2 * r}},
      {engine::BendAxis::AlongX, 90, 0, {-0.5f + 1 / (kPi / 2), 0.5f, -1 / (kPi / 2)}},
      {engine::BendAxis::AlongY, 180, 0.5f, {0.5f, 0, -2 * r}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " start " << c.start);
    engine::BendableMesh& sheet = Make(1, 1, 64);
    sheet.axis = c.axis;
    sheet.rows = 64;
    sheet.SetBend(c.angle, c.start);
    sheet.UpdateMeshImmediate();
    const engine::Vector3 edge = sheet.Deform(1, 1);
    EXPECT_NEAR(edge.x, c.farEdge.x, 1e-4f);
    EXPECT_NEAR(edge.y, c.farEdge.y, 1e-4f);
    EXPECT_NEAR(edge.z, c.farEdge.z, 1e-4f);
    // The points before the bend line stay where they were.
    const engine::Vector3 near = sheet.Deform(0.25f, 0.25f);
    EXPECT_NEAR(near.z, c.start > 0 ? 0.0f : near.z, 1e-6f);
    // Walking the bent grid along the axis measures the sheet's length (chords of a fine grid).
    const engine::Mesh& mesh = *sheet.GetMesh();
    float length = 0;
    for (int i = 0; i < 64; ++i) {
      const int a = c.axis == engine::BendAxis::AlongX ? i : i * 65;
      const int b = c.axis == engine::BendAxis::AlongX ? i + 1 : (i + 1) * 65;
      length += (mesh.vertices[b] - mesh.vertices[a]).Magnitude();
    }
    EXPECT_NEAR(length, 1.0f, 1e-3f);
  }
}

TEST_F(BendableMeshTest, AnAnimatedBendReachesTheMeshAtTheEndOfTheFrame) {
  engine::BendableMesh& sheet = Make(1, 1, 16);
  auto clip = std::make_shared<engine::AnimationClip>("Curl", 1.0f);
  clip->SetCurve("", [](engine::SceneObject& o, float value) { o.GetComponent<engine::BendableMesh>()->bendAngle = value; },
                 engine::AnimationCurve::Linear(0, 0, 1, 180));
  auto controller = std::make_shared<engine::AnimatorController>("Sheet");
  controller->AddState("Curl", clip);
  controller->SetDefaultState("Curl");
  sheet.Object().AddComponent<engine::Animator>(controller);
  const float flatZ = sheet.GetMesh()->GetBounds().Size().z;
  TickSeconds(0.5f);
  EXPECT_GT(sheet.bendAngle, 0);
  EXPECT_GT(sheet.GetMesh()->GetBounds().Size().z, flatZ + 0.1f);
}

}  // namespace
}  // namespace vta::test
