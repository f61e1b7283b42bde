/*
 * Checks the mesh primitives, the validity test for index lists and the merging of several meshes
 * into one. Expected values come from the geometry itself: normals are worked out again from the
 * winding, and bounds follow from sizes and offsets. The tests need no engine fixture, as they
 * work on mesh data alone.
 */
#include "engine/media/drawing/Mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MeshTest, PrimitivesWindClockwiseFromTheFront) {
  // Normals recomputed from the winding must match the faces' declared outward normals.
  for (const auto& mesh : {Mesh::Cube({2, 4, 6}), Mesh::Plane(3, 5), Mesh::Quad(1, 2)}) {
    SCOPED_TRACE(mesh->name);
    ASSERT_TRUE(mesh->IsValid());
    // This has to be a copy, because RecalculateNormals overwrites the mesh's own list.
    std::vector<Vector3> declared = mesh->normals;
    mesh->RecalculateNormals();
    ASSERT_EQ(declared.size(), mesh->normals.size());
    for (size_t i = 0; i < declared.size(); ++i) EXPECT_EQ(declared[i], mesh->normals[i]) << "vertex " << i;
  }
  Bounds b = Mesh::Cube({2, 4, 6})->GetBounds();
  EXPECT_EQ(b.center, Vector3::Zero());
  EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
}

TEST(MeshTest, InvalidIndexListsAreReported) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m.triangles = {0, 1, 2};
  EXPECT_TRUE(m.IsValid());
  // Three vertices allow the indices 0 to 2, so 3 points past the end.
  m.triangles = {0, 1, 3};
  EXPECT_FALSE(m.IsValid());
  // Two indices do not make up a whole triangle.
  m.triangles = {0, 1};
  EXPECT_FALSE(m.IsValid());
  m.RecalculateNormals();  // leaves zero normals, never reads out of range
  EXPECT_EQ(m.normals.size(), 3u);
}

TEST(MeshTest, CombinedPartsKeepTheirPlaceColourAndTriangles) {
  const auto cube = Mesh::Cube({2, 2, 2});
  auto tinted = std::make_shared<Mesh>(*Mesh::Quad(1, 1));
  tinted->colors.assign(tinted->vertices.size(), Color{1, 1, 1, 0.5f});
  const auto invalid = std::make_shared<Mesh>();
  // One vertex with indices up to 2 makes this part invalid, so it must add nothing to the result.
  invalid->vertices = {{0, 0, 0}};
  invalid->triangles = {0, 1, 2};
  const auto m = Mesh::Combine({{cube, {0, 1, 0}, Color::Red()},
                                {invalid, {}, Color::Blue()},
                                {tinted, {5, 1, 0}, Color::Green(), Quaternion::Euler(0, 90, 0)}});
  ASSERT_TRUE(m->IsValid());
  ASSERT_EQ(m->vertices.size(), cube->vertices.size() + tinted->vertices.size()) << "the invalid part is left out";
  ASSERT_EQ(m->colors.size(), m->vertices.size());
  ASSERT_EQ(m->normals.size(), m->vertices.size());
  const Bounds b = m->GetBounds();
  // The cube is 2 high and raised by 1, so it stands on y = 0. It reaches only x = 1, so the
  // maximum of 5 below comes from the quad.
  EXPECT_NEAR(b.Min().y, 0, 1e-5f);
  EXPECT_NEAR(b.Max().x, 5, 1e-5f) << "the quad turned to face +x stands on its offset";
  EXPECT_EQ(m->colors.front(), Color::Red());
  EXPECT_EQ(m->colors.back(), (Color{0, 1, 0, 0.5f})) << "a part's own colours are tinted by its colour";
  // The quad faced -z; turned by 90 degrees about y it faces -x, and its triangles index its own vertices.
  EXPECT_NEAR(m->normals.back().x, -1, 1e-5f);
  const int firstQuad = static_cast<int>(cube->vertices.size());
  // The quad's indices follow the cube's and must be shifted by the cube's vertex count;
  // unshifted, they would draw cube corners.
  for (size_t i = cube->triangles.size(); i < m->triangles.size(); ++i) EXPECT_GE(m->triangles[i], firstQuad);
}

}  // namespace
}  // namespace engine
