#include "engine/media/drawing/BendableMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/media/drawing/Mesh.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

void BendableMesh::Awake() {
  if (!m_mesh) {
    m_mesh = std::make_shared<Mesh>();
    m_mesh->name = "BendableSheet";
  }
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) filter = Object().AddComponent<MeshFilter>();
  filter->sharedMesh = m_mesh;
  UpdateMeshImmediate();
}

void BendableMesh::LateUpdate() {
  // A field changed by an animation curve marks nothing: notice it here.
  if (bendAngle != m_lastAngle || bendStart != m_lastStart) m_dirty = true;
  if (m_dirty) UpdateMeshImmediate();
}

void BendableMesh::SetBend(float angle, float start) {
  bendAngle = angle;
  bendStart = start;
  m_dirty = true;
}

Vector3 BendableMesh::Deform(float u, float v) const {
  const bool alongX = axis == BendAxis::AlongX;
  const float length = alongX ? width : height;
  const float t = alongX ? u : v;  // the coordinate that curls
  // Flat position along the axis, from the sheet's centre.
  const float flat = (t - 0.5f) * length;
  const float across = ((alongX ? v : u) - 0.5f) * (alongX ? height : width);
  const float start = std::clamp(bendStart, 0.0f, 1.0f);
  const float curled = (1 - start) * length;  // length of the part that rolls up
  const float theta = bendAngle * kPi / 180.0f;
  float along = flat, depth = 0;
  const float s = (t - start) * length;  // distance past the bend line
  if (s > 0 && std::fabs(theta) > 1e-5f && curled > 0) {
    const float r = curled / std::fabs(theta);  // the cylinder keeps the sheet's length
    const float a = s / r;
    along = (start - 0.5f) * length + r * std::sin(a);
    depth = -r * (1 - std::cos(a)) * (theta > 0 ? 1.0f : -1.0f);
  }
  Vector3 p = alongX ? Vector3(along, across, depth) : Vector3(across, along, depth);
  return p + offset;
}

void BendableMesh::UpdateMeshImmediate() {
  if (!m_mesh) {
    m_mesh = std::make_shared<Mesh>();
    m_mesh->name = "BendableSheet";
  }
  const int cols = std::max(1, columns);
  const int rws = std::max(1, rows);
  Mesh& m = *m_mesh;
  m.vertices.clear();
  m.uv.clear();
  m.colors.clear();
  m.triangles.clear();
  for (int j = 0; j <= rws; ++j) {
    for (int i = 0; i <= cols; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(cols);
      const float v = static_cast<float>(j) / static_cast<float>(rws);
      m.vertices.push_back(Deform(u, v));
      m.uv.push_back({u, v});
    }
  }
  const int stride = cols + 1;
  for (int j = 0; j < rws; ++j) {
    for (int i = 0; i < cols; ++i) {
      const int a = j * stride + i;       // bottom left
      const int b = (j + 1) * stride + i; // top left
      // Clockwise seen from the front (-z), as the quads of Mesh.
      for (int k : {a, b, b + 1, a, b + 1, a + 1}) m.triangles.push_back(k);
    }
  }
  m.RecalculateNormals();
  m_lastAngle = bendAngle;
  m_lastStart = bendStart;
  m_dirty = false;
}

}  // namespace engine
