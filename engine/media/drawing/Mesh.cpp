/*
 * Builds and measures triangle meshes, mixes their blend shapes and finds the world box of the
 * object that shows them. Cube, Plane and Quad go through AddFace, while Sphere lays out its own
 * grid and Combine flattens finished pieces into one vertex list. Per-vertex arrays run parallel
 * to the vertices and triangles hold indices into them, so code that appends a piece must shift
 * its indices. IsValid checks those indices and has to pass before RecalculateNormals or Combine
 * follows them.
 */
#include "engine/media/drawing/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

Bounds Mesh::GetBounds() const {
  Bounds b;
  if (vertices.empty()) return b;
  // Starting from a real vertex instead of zero keeps the origin out of the box: vertices between
  // x = 2 and x = 5 give exactly that range.
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (const Vector3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  b.SetMinMax(lo, hi);
  return b;
}

// Names are not kept unique by AddBlendShape; with duplicates the first one added is found.
int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
  for (size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

// Sizes are checked before anything is stored. Empty normal deltas are accepted and mean that the
// shape leaves normals alone.
bool Mesh::AddBlendShape(std::string shapeName, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals) {
  if (deltaVertices.size() != vertices.size()) return false;
  if (!deltaNormals.empty() && deltaNormals.size() != vertices.size()) return false;
  blendShapes.push_back({std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals)});
  return true;
}

void Mesh::BlendInto(const std::vector<float>& weights, std::vector<Vector3>& outVertices,
                     std::vector<Vector3>& outNormals) const {
  outVertices = vertices;
  outNormals = normals;
  bool normalsMoved = false;
  // Offsets add up across shapes. A weight of 50 with a delta of (0, 2, 0) raises the vertex by 1;
  // weights outside 0 to 100 are not clamped and extrapolate.
  for (size_t s = 0; s < blendShapes.size() && s < weights.size(); ++s) {
    const float w = weights[s] / 100.0f;
    if (w == 0) continue;
    const BlendShape& shape = blendShapes[s];
    for (size_t i = 0; i < outVertices.size() && i < shape.deltaVertices.size(); ++i) outVertices[i] += shape.deltaVertices[i] * w;
    // Normals are blended only when the mesh has one per vertex; the vertex offsets above have
    // been applied either way.
    if (shape.deltaNormals.empty() || outNormals.size() != outVertices.size()) continue;
    for (size_t i = 0; i < outNormals.size() && i < shape.deltaNormals.size(); ++i) outNormals[i] += shape.deltaNormals[i] * w;
    normalsMoved = true;
  }
  // Normalising waits until all shapes are added, since doing it after each one would make the
  // result depend on their order.
  if (normalsMoved)
    for (Vector3& n : outNormals) n = n.Normalized();
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0) return;
  // The list grows on demand and fills the gap with zeros: setting index 3 on an empty list leaves
  // four weights, the first three 0.
  if (static_cast<size_t>(index) >= m_blendShapeWeights.size()) m_blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
  m_blendShapeWeights[static_cast<size_t>(index)] = weight;
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_blendShapeWeights.size() ? m_blendShapeWeights[static_cast<size_t>(index)] : 0.0f;
}

bool MeshRenderer::HasBlendShapeWeights() const {
  return std::any_of(m_blendShapeWeights.begin(), m_blendShapeWeights.end(), [](float w) { return w != 0; });
}

// An empty triangle list passes, so a mesh without triangles counts as valid.
bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
  return true;
}

void Mesh::RecalculateNormals() {
  // Zeroed before the validity check, so an invalid mesh ends up with zero normals of the right
  // count instead of stale ones.
  normals.assign(vertices.size(), Vector3::Zero());
  if (!IsValid()) return;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vector3& a = vertices[triangles[t]];
    const Vector3& b = vertices[triangles[t + 1]];
    const Vector3& c = vertices[triangles[t + 2]];
    // Clockwise winding seen from the front in a left-handed space: (b - a) x (c - a) points out.
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The cross product is left unnormalised, and its length is twice the triangle's area, so
    // large triangles pull a shared vertex's normal harder than small ones.
    for (int k = 0; k < 3; ++k) normals[triangles[t + k]] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
}

namespace {

// Appends a face given by its four corners in clockwise order seen from the front.
void AddFace(Mesh& m, const std::array<Vector3, 4>& corners, Vector3 normal) {
  // Taken before the corners are appended, so it is the index of the first of them. The face
  // shares no vertex with its neighbours, which keeps its normal and texture corners its own.
  int base = static_cast<int>(m.vertices.size());
  static constexpr std::array<Vector2, 4> kUv{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
  for (int i = 0; i < 4; ++i) {
    m.vertices.push_back(corners[i]);
    m.normals.push_back(normal);
    m.uv.push_back(kUv[i]);
  }
  // Splits the face along the diagonal from corner 0 to corner 2, keeping the winding. With base 4
  // the indices are 4, 5, 6 and 4, 6, 7.
  for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Cube(Vector3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  m->closed = true;
  // Corners lie half the size from the centre: a size of (2, 4, 6) reaches 1, 2 and 3 along the
  // axes.
  Vector3 h = size * 0.5f;
  float x = h.x, y = h.y, z = h.z;
  AddFace(*m, {Vector3{-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}}, Vector3::Back());
  AddFace(*m, {Vector3{x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}}, Vector3::Forward());
  AddFace(*m, {Vector3{-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}}, Vector3::Left());
  AddFace(*m, {Vector3{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}}, Vector3::Right());
  AddFace(*m, {Vector3{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}}, Vector3::Up());
  AddFace(*m, {Vector3{-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}}, Vector3::Down());
  return m;
}

// One face encloses nothing, so closed stays false here and in Quad; setting it would let the
// renderer drop the side seen from behind.
std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  float x = width * 0.5f, z = depth * 0.5f;
  AddFace(*m, {Vector3{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}}, Vector3::Up());
  return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  float x = width * 0.5f, y = height * 0.5f;
  AddFace(*m, {Vector3{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}}, Vector3::Back());
  return m;
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<MeshPart>& parts) {
  auto m = std::make_shared<Mesh>();
  m->name = "Combined";
  m->closed = true;
  for (const MeshPart& part : parts) {
    // A skipped part adds no vertices and has no say in whether the result is closed.
    if (!part.mesh || !part.mesh->IsValid()) continue;
    const Mesh& piece = *part.mesh;
    m->closed = m->closed && piece.closed;
    const int first = static_cast<int>(m->vertices.size());
    for (size_t i = 0; i < piece.vertices.size(); ++i) {
      m->vertices.push_back(part.rotation * piece.vertices[i] + part.offset);
      m->normals.push_back(i < piece.normals.size() ? part.rotation * piece.normals[i] : Vector3::Up());
      m->uv.push_back(i < piece.uv.size() ? piece.uv[i] : Vector2());
      const Color own = i < piece.colors.size() ? piece.colors[i] : Color::White();
      m->colors.push_back(own * part.color);
    }
    // Indices count from the piece's own first vertex. After a 24-vertex cube, index 5 of the next
    // piece becomes 29.
    for (int index : piece.triangles) m->triangles.push_back(first + index);
  }
  // Without this a result with no triangles would keep the initial true.
  m->closed = m->closed && !m->triangles.empty();
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  // Fewer than three segments or two rings cannot enclose a volume, so smaller requests are
  // raised.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  m->closed = true;
  constexpr float kPi = 3.14159265358979323846f;
  for (int i = 0; i <= rings; ++i) {
    const float lat = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
    // Runs one past the last segment: the seam's vertices are doubled so that u can end at 1 there
    // instead of jumping back to 0. The default 48 by 24 sphere has 49 * 25 = 1225 vertices.
    for (int j = 0; j <= segments; ++j) {
      const float lon = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const Vector3 n{-std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.push_back({static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(i) / static_cast<float>(rings)});
    }
  }
  const int row = segments + 1;
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      // Corners a and d lie on the lower ring, b and c on the upper. At the poles a whole ring
      // falls on one point, so one triangle of each quad there has practically no area.
      const int a = i * row + j, b = (i + 1) * row + j, c = (i + 1) * row + j + 1, d = i * row + j + 1;
      m->triangles.insert(m->triangles.end(), {a, b, c, a, c, d});
    }
  }
  return m;
}

Bounds TransformBounds(const Transform& transform, const Bounds& local) {
  Vector3 lo = local.Min(), hi = local.Max();
  // Seeded with corner 0, the all-low one. In the loop the bits of i pick low or high for x, y and
  // z: i = 5 takes high x, low y, high z. All corners are needed because a rotation can make any
  // of them the outermost.
  Bounds out(transform.TransformPoint(lo), Vector3::Zero());
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(transform.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
  return out;
}

Bounds MeshRenderer::GetBounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  // Without a mesh there is nothing to measure, so the base class's point at the object's position
  // is used.
  if (!filter || !filter->sharedMesh) return Renderer::GetBounds();
  return TransformBounds(GetTransform(), filter->sharedMesh->GetBounds());
}

}  // namespace engine
