/*
 * Checks which bounding boxes count as in view, first against planes taken from a camera and then
 * through the renderer's visibility pass. The first test compares boxes with expected answers in
 * perspective and then in orthographic view. The second moves a wide wall from in front of the
 * camera to behind it and reads the renderer's flag after each pass.
 */
#include "engine/media/drawing/GeometryUtility.h"

#include <gtest/gtest.h>

#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class GeometryUtilityTest : public vta::test::EngineFixture {};

TEST_F(GeometryUtilityTest, BoxesAgainstPerspectiveAndOrthographicViews) {
  auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
  cam->farClipPlane = 100;
  struct Case {
    const char* what;
    Bounds box;
    bool inside;
  };
  const Case perspective[] = {
      {"straight ahead", Bounds({0, 0, 10}, {1, 1, 1}), true},
      {"behind", Bounds({0, 0, -10}, {1, 1, 1}), false},
      {"far off to the side", Bounds({60, 0, 10}, {1, 1, 1}), false},
      {"beyond the far plane", Bounds({0, 0, 150}, {1, 1, 1}), false},
      {"crossing the view with every corner and the centre outside it", Bounds({100, 0, 10}, {250, 1, 1}), true},
      {"around the camera", Bounds({0, 0, 0}, {5, 5, 5}), true},
  };
  auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  for (const Case& c : perspective) EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.inside) << c.what;

  cam->orthographic = true;
  cam->orthographicSize = 2;
  // The planes are a snapshot of the camera, so they have to be calculated again after the switch
  // to orthographic.
  planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, Bounds({0, 1.5f, 10}, {1, 1, 1})));
  EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, Bounds({0, 4, 50}, {1, 1, 1})));  // no widening with depth
}

TEST_F(GeometryUtilityTest, VisibilityPassSeesAMeshThatSpansTheView) {
  SceneObject::Create("Camera")->AddComponent<Camera>();
  SceneObject* wall = SceneObject::Create("Wall");
  wall->GetTransform().SetPosition({100, 0, 10});
  // Centred on x = 100 and 250 wide, the wall spans x from -25 to 125, so it crosses the view
  // although its centre is far to the side.
  wall->AddComponent<MeshFilter>()->sharedMesh = Mesh::Cube({250, 1, 1});
  auto* r = wall->AddComponent<MeshRenderer>();
  Renderer::UpdateVisibility();
  EXPECT_TRUE(r->VisibleToCameras());
  wall->GetTransform().SetPosition({100, 0, -10});
  Renderer::UpdateVisibility();
  EXPECT_FALSE(r->VisibleToCameras());
}

}  // namespace
}  // namespace engine
