#pragma once
// A sheet that bends like paper: a grid of columns x rows quads in the object's x-y plane, facing the
// viewer (-z) and centred on the origin, written into the object's MeshFilter. Past a line across the
// sheet the rest of it rolls up on a cylinder, so the sheet keeps its length while it curls. The bend is a
// plain field an animation curve can drive; the mesh follows at the end of the frame, or at once through
// UpdateMeshImmediate().

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class Mesh;

enum class BendAxis {
  AlongX,  // the sheet curls from left to right (lines of constant x roll up)
  AlongY,  // the sheet curls from bottom to top
};

class BendableMesh : public Component {
 public:
  float width = 1;
  float height = 1;
  int columns = 24;
  int rows = 4;
  BendAxis axis = BendAxis::AlongX;
  // Where the curl begins, as a fraction of the sheet along the axis (0: the whole sheet curls).
  float bendStart = 0;
  // The angle the curled part turns through, in degrees; positive curls toward the viewer (-z).
  float bendAngle = 0;
  // A shift of every vertex, added after the bend.
  Vector3 offset;

  void Awake() override;
  void LateUpdate() override;

  // Sets the bend and marks the mesh changed.
  void SetBend(float angle, float start);
  // Marks the grid, its texture coordinates, offsets and normals as changed: rebuilt at the end of the frame.
  void MarkChanged() { m_dirty = true; }
  // Rebuilds the mesh now.
  void UpdateMeshImmediate();
  const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }

  // The bent position of the sheet point (u, v), each 0..1 from the bottom-left corner.
  Vector3 Deform(float u, float v) const;

 private:
  std::shared_ptr<Mesh> m_mesh;
  float m_lastAngle = 0, m_lastStart = 0;
  bool m_dirty = true;
};

}  // namespace engine
