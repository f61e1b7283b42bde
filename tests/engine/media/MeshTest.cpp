#include "engine/media/Mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MeshTest, PrimitivesWindClockwiseFromTheFront) {
  // Normals recomputed from the winding must match the faces' declared outward normals.
  for (const auto& mesh : {Mesh::Cube({2, 4, 6}), Mesh::Plane(3, 5), Mesh::Quad(1, 2)}) {
    SCOPED_TRACE(mesh->name);
    ASSERT_TRUE(mesh->IsValid());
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
  m.triangles = {0, 1, 3};
  EXPECT_FALSE(m.IsValid());
  m.triangles = {0, 1};
  EXPECT_FALSE(m.IsValid());
  m.RecalculateNormals();  // leaves zero normals, never reads out of range
  EXPECT_EQ(m.normals.size(), 3u);
}

}  // namespace
}  // namespace engine
