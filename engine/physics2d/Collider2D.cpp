/*
 * Holds the settings of the 2D colliders and passes their changes on to the physics world. A
 * geometry setter stores its value and calls ShapeChanged, which has the world rebuild the
 * collider; BuildShapes of each kind then describes the geometry in local space. The queries read
 * the fixtures in m_fixtures or ask the world about contacts. Apart from OnEnable, the code looks
 * the world up with Find and copes with there being none.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics2d/ConvexDecomposition.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {
namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Collider2D::~Collider2D() {
  // The derived part is already destroyed here, so nothing reached from this call may use
  // BuildShapes.
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveCollider(*this, false);
}

void Collider2D::OnEnable() { Physics2DWorld::Get().AddCollider(*this); }

void Collider2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveCollider(*this, true);
}

void Collider2D::ShapeChanged() {
  // Without a world the new value just stays in its member, where a later BuildShapes picks it up.
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RebuildCollider(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  if (!Finite(offset)) {
    Log::Error("Collider2D on '" + Object().Name() + "': the offset is not a finite number");
    return;
  }
  m_offset = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  if (Physics2DWorld* w = Physics2DWorld::Find(); w && !m_fixtures.empty()) w->Disturb();
  // Being a trigger is a flag on each fixture, so no rebuild is needed, but every piece of a
  // concave polygon must switch.
  for (b2Fixture* f : m_fixtures) f->SetSensor(trigger);
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  m_material = std::move(material);
  ShapeChanged();
}

void Collider2D::SetDensity(float density) {
  // A NaN or infinite value leaves the old density in place, while a negative one becomes 0.
  if (!std::isfinite(density)) return;
  m_density = std::max(0.0f, density);
  ShapeChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const { return m_owner; }

Bounds Collider2D::GetBounds() const {
  const Vector3 pos = GetTransform().Position();
  if (m_fixtures.empty()) return Bounds(pos, {0, 0, 0});
  // Starting from a real fixture's box keeps the origin out of the result; the empty case has
  // returned above, so front() is valid.
  b2AABB box = m_fixtures.front()->GetAABB(0);
  for (b2Fixture* f : m_fixtures) box.Combine(f->GetAABB(0));
  Bounds b;
  b.SetMinMax({box.lowerBound.x, box.lowerBound.y, pos.z}, {box.upperBound.x, box.upperBound.y, pos.z});
  return b;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!Finite(worldPoint)) return false;
  for (b2Fixture* f : m_fixtures)
    if (f->TestPoint(Physics2DWorld::ToB2(worldPoint))) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  Physics2DWorld* w = Physics2DWorld::Find();
  return w && w->Touching(*this, other);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  Physics2DWorld* w = Physics2DWorld::Find();
  if (!w) return false;
  for (Collider2D* c : w->TouchingOf(*this)) {
    const int layer = c->Object().Layer();
    // Shifting by a negative count or by 32 and more is undefined, hence the range test first.
    // Layer 3 matches mask 8 but not mask 4.
    if (layer >= 0 && layer < 32 && (layerMask & (1 << layer))) return true;
  }
  return false;
}

// ---- shapes -----------------------------------------------------------------------------------------

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius)) return;
  m_radius = std::max(0.0f, radius);
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(std::vector<Shape>& out) const {
  out.push_back({Shape::Kind::Circle, {Offset()}, m_radius});
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (!Finite(size)) return;
  // Dropping the signs keeps the corners in BuildShapes counter-clockwise; a size of (-2, 1) is
  // stored as (2, 1).
  m_size = {std::fabs(size.x), std::fabs(size.y)};
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(std::vector<Shape>& out) const {
  // Size (2, 4) with offset (1, 0) gives the corners (0, -2), (2, -2), (2, 2) and (0, 2).
  const Vector2 h = m_size * 0.5f, o = Offset();
  out.push_back({Shape::Kind::Polygon, {o + Vector2{-h.x, -h.y}, o + Vector2{h.x, -h.y}, o + Vector2{h.x, h.y}, o + Vector2{-h.x, h.y}}, 0});
}

PolygonCollider2D::PolygonCollider2D() {
  m_paths.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
  // The pieces must match the outlines from the start, since BuildShapes reads the pieces and not
  // m_paths.
  Decompose();
}

void PolygonCollider2D::SetPathCount(int count) {
  // A negative count removes every outline; growing adds empty ones.
  m_paths.resize(static_cast<size_t>(std::max(0, count)));
  Decompose();
  ShapeChanged();
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0) return;
  // Setting index 3 when there is one outline leaves outlines 1 and 2 empty.
  if (static_cast<size_t>(index) >= m_paths.size()) m_paths.resize(static_cast<size_t>(index) + 1);
  m_paths[static_cast<size_t>(index)] = std::move(points);
  // Must come before ShapeChanged, or the rebuild would use the pieces of the former outlines.
  Decompose();
  ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

void PolygonCollider2D::Decompose() {
  m_pieces.clear();
  for (const auto& path : m_paths)
    for (auto& piece : DecomposeConvex(path)) m_pieces.push_back(std::move(piece));
}

void PolygonCollider2D::BuildShapes(std::vector<Shape>& out) const {
  const Vector2 o = Offset();
  for (const auto& piece : m_pieces) {
    Shape s{Shape::Kind::Polygon, {}, 0};
    // The offset is added to a copy, so a new offset reuses the stored pieces without splitting
    // the outlines again.
    for (Vector2 p : piece) s.points.push_back(p + o);
    out.push_back(std::move(s));
  }
}

EdgeCollider2D::EdgeCollider2D() : m_points{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  if (!std::isfinite(radius)) return;
  m_edgeRadius = std::max(0.0f, radius);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(std::vector<Shape>& out) const {
  // The whole polyline goes out as one shape: three points make a single Edges shape with two
  // segments, sharing one radius.
  Shape s{Shape::Kind::Edges, {}, m_edgeRadius};
  for (Vector2 p : m_points) s.points.push_back(p + Offset());
  out.push_back(std::move(s));
}

}  // namespace engine
