/*
 * Turns pointer movement into a line and its collider in three phases that have to run in order:
 * BeginStroke, HoldStroke, EndStroke. The first clones the template through StartTemplate, the
 * second lets DrawVisibleLine sample the pointer, and the last closes the collider and sets mass
 * and body type, or discards the clone. Three point lists carry the stroke: _NewVertices follows
 * the visible line, NewVertices the collider, and _NewVertices2 is the polygon outline that
 * BuildOutline derives from NewVertices. While the stroke is held the first two match until
 * _MouseHit is set; after that only _NewVertices grows.
 */
#include "shapedrawing/engine/ShapeDrawingManager.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Material.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace VTPhysicsDrawings {

namespace {

constexpr float kHalfPi = 1.5707964f;

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

}  // namespace

// A number is given out only while its name is unknown, so names that already exist keep their
// layers and repeated calls change nothing.
void NameDrawingLayers() {
  if (engine::LayerMask::NameToLayer(DrawingLayerName) < 0) engine::LayerMask::SetLayerName(9, DrawingLayerName);
  if (engine::LayerMask::NameToLayer(FinishedLayerName) < 0) engine::LayerMask::SetLayerName(12, FinishedLayerName);
  if (engine::LayerMask::NameToLayer(PrintLayerName) < 0) engine::LayerMask::SetLayerName(13, PrintLayerName);
}

void ShapeDrawingManager::IgnoreDrawnLayer() {
  NameDrawingLayers();
  const int drawn = engine::LayerMask::NameToLayer(DrawingLayerName);
  engine::Physics2D::IgnoreLayerCollision(drawn, drawn, true);
}

void ShapeDrawingManager::SetUpLine(engine::LineRenderer& line) const {
  line.useWorldSpace = false;
  if (PathMaterial) line.SetSharedMaterial(PathMaterial);
  line.SetColors(ColorStart, ColorEnd);
  line.SetWidth(WidthStart, WidthEnd);
}

float ShapeDrawingManager::CameraDepth() const {
  engine::Camera* camera = Camera.Get();
  return camera ? camera->GetTransform().Position().z : 0.0f;
}

engine::Vector2 ShapeDrawingManager::FingerWorldPosition() const {
  engine::Camera* camera = Camera.Get();
  const engine::Vector2 screen = engine::Input::PrimaryPointer().position;
  if (!camera) return screen;
  return Flat(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

engine::Vector3 ShapeDrawingManager::PointerPosition() const {
  engine::SceneObject* pointer = MousePointer.Get();
  return pointer ? pointer->GetTransform().Position() : engine::Vector3();
}

void ShapeDrawingManager::FixedUpdate() {
  if (auto* joint = MousePointerTargetJoin.Get()) joint->SetTarget(FingerWorldPosition());
}

// The pointer has to reach the finger before StartTemplate runs, because its position becomes the
// first point; otherwise the stroke would start where the pointer was left.
void ShapeDrawingManager::BeginStroke() {
  if (engine::SceneObject* pointer = MousePointer.Get()) {
    const engine::Vector2 finger = FingerWorldPosition();
    engine::Transform& t = pointer->GetTransform();
    t.SetPosition({finger.x, finger.y, t.Position().z});
    if (auto* body = pointer->GetComponent<engine::Rigidbody2D>()) {
      body->SetPosition(finger);
      body->SetVelocity({0, 0});
    }
    t.SetLocalScale({WidthEnd, WidthEnd, WidthEnd});
  }
  if (auto* circle = MousePointerCircleCollider.Get(); circle && OverlapHandling == PDOverlapHandlingChoices::FollowTheEdge)
    circle->SetIsTrigger(false);
  StartTemplate();
  _CenterOfMassCount = 0;
  CenterOfMass = {0, 0};
}

void ShapeDrawingManager::HoldStroke() {
  // The hit is latched until EndStroke finishes a drawing, so the collider does not resume when
  // the pointer leaves the obstacle.
  if (_Hit.Collider()) _MouseHit = true;
  DrawVisibleLine();
}

void ShapeDrawingManager::StartTemplate() {
  const engine::Vector3 pointer = PointerPosition();
  engine::SceneObject* clone = engine::Instantiate(Path, pointer, engine::Quaternion::Identity());
  if (!clone) return;
  clone->SetName("Drawing" + std::to_string(_CloneNumber));
  ++_CloneNumber;
  _Clone = clone;
  if (engine::Transform* parent = DrawingParent()) clone->GetTransform().SetParent(parent, true);

  _PathLineRenderer = clone->GetComponent<engine::LineRenderer>();
  _PathRigidbody = clone->GetComponent<engine::Rigidbody2D>();
  if (auto* body = _PathRigidbody.Get()) {
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetGravityScale(GravityScale);
    body->SetSimulated(false);
    body->SetCenterOfMass({0, 0});
  }
  // With the clone unrotated at the origin and no scaling, local and world coordinates agree,
  // which lets the pointer's world position be written straight into a line that uses local space.
  clone->GetTransform().SetPosition({0, 0, 0});
  clone->GetTransform().SetRotation(engine::Quaternion::Identity());

  engine::LineRenderer* line = _PathLineRenderer.Get();
  if (line) SetUpLine(*line);
  NewVertices.clear();
  _NewVertices.clear();
  _NewVertices2.clear();
  if (line) {
    line->SetPositionCount(1);
    line->SetPosition(0, pointer - engine::Vector3(0, 0, CameraDepth()));
  }
  const engine::Vector2 local = Flat(clone->GetTransform().InverseTransformPoint(pointer));
  NewVertices.push_back(local);
  _NewVertices.push_back(local);

  auto* polygon = clone->GetComponent<engine::PolygonCollider2D>();
  auto* edge = clone->GetComponent<engine::EdgeCollider2D>();
  if (ColliderType == PDColliderTypeChoices::EdgeCollider) {
    // Dropping the unused collider leaves at most one of the two references set, and
    // DrawVisibleLine and EndStroke pick the collider shape by testing them.
    if (polygon) engine::DestroyImmediate(polygon);
    _PathPolygonCollider = nullptr;
    _PathEdgeCollider = edge;
  } else {
    if (edge) engine::DestroyImmediate(edge);
    _PathEdgeCollider = nullptr;
    _PathPolygonCollider = polygon;
    if (polygon) polygon->SetPoints(_NewVertices2);
  }
  _PosCount = 0;
}

// Each step contributes two points, half a width to either side of p and square to the travel.
// From (0,0) to (1,0) the angle is pi + pi/2, so a width of 0.2 gives about (0,-0.1) and (0,0.1).
// The last point only supplies a direction and gets no pair of its own: four points make a loop of
// six corners. Callers therefore append one extra point.
void ShapeDrawingManager::BuildOutline(const std::vector<engine::Vector2>& points, bool reuseLastAngle) {
  const int m = static_cast<int>(points.size());
  // The band's right-hand points run backwards at the front, the left-hand ones forwards at the back.
  std::vector<engine::Vector2> right, left;
  for (int i = 0; i <= m - 2; ++i) {
    const engine::Vector2 p = points[static_cast<size_t>(i)];
    if (!(reuseLastAngle && i == m - 2)) {
      const engine::Vector2 q = points[static_cast<size_t>(i + 1)];
      _ColliderAngle = std::atan2(p.y - q.y, p.x - q.x) + kHalfPi;
    }
    // A two-point list has a single step: it takes the start width.
    const float fraction = m > 2 ? static_cast<float>(i) / static_cast<float>(m - 2) : 0.0f;
    const float h = engine::Mathf::Lerp(WidthStart, WidthEnd, fraction) * 0.5f;
    const engine::Vector2 offset(h * std::cos(_ColliderAngle), h * std::sin(_ColliderAngle));
    left.push_back(p + offset);
    right.push_back(p - offset);
  }
  _NewVertices2.insert(_NewVertices2.begin(), right.rbegin(), right.rend());
  _NewVertices2.insert(_NewVertices2.end(), left.begin(), left.end());
}

void ShapeDrawingManager::DrawVisibleLine() {
  engine::LineRenderer* line = _PathLineRenderer.Get();
  if (!line || _NewVertices.empty()) return;
  if (_PosCount >= static_cast<int>(_NewVertices.size())) _PosCount = static_cast<int>(_NewVertices.size()) - 1;
  const engine::Vector3 pointer = PointerPosition();
  const engine::Vector2 local = Flat(_Clone ? _Clone->GetTransform().InverseTransformPoint(pointer) : pointer);
  // The pointer must move farther than VerticesDistance from the last line point; _PosCount is
  // that point's index, so it stays one below the line's position count.
  if (engine::Vector2::Distance(local, _NewVertices[static_cast<size_t>(_PosCount)]) <= VerticesDistance) return;
  ++_PosCount;
  line->SetPositionCount(_PosCount + 1);
  line->SetPosition(_PosCount, pointer - engine::Vector3(0, 0, CameraDepth()));
  _NewVertices.push_back(local);
  if (auto* body = _PathRigidbody.Get()) body->SetSimulated(true);
  if (_MouseHit) return;

  NewVertices.push_back(local);
  if (auto* edge = _PathEdgeCollider.Get()) {
    if (NewVertices.size() >= 3) edge->SetPoints(NewVertices);
    edge->SetSharedMaterial(PhysicsMaterial);
  } else if (auto* polygon = _PathPolygonCollider.Get()) {
    _NewVertices2.clear();
    // The newest point is doubled for the call, since BuildOutline gives the final entry no
    // corners, and the copy is removed again so that it never counts as a sample.
    NewVertices.push_back(local);
    BuildOutline(NewVertices, false);
    NewVertices.pop_back();
    polygon->SetPoints(_NewVertices2);
    polygon->SetSharedMaterial(PhysicsMaterial);
  }
}

// Adds each segment's midpoint to a running sum that EndStroke divides by _CenterOfMassCount. The
// repeats provide the weight: a segment 0.25 long at precision 100 counts 26 times (k from 0 to
// 25), and one of length zero still counts once. BeginStroke has to clear both totals first.
void ShapeDrawingManager::CalculatesPrevCenterOfMassAndMass(float pointCount) {
  for (int i = 0; static_cast<float>(i) <= pointCount - 2; ++i) {
    const engine::Vector2 a = NewVertices[static_cast<size_t>(i)];
    const engine::Vector2 b = NewVertices[static_cast<size_t>(i + 1)];
    const float d = engine::Vector2::Distance(a, b);
    const engine::Vector2 middle = (a + b) * 0.5f;
    // Each segment weighs by its length in steps of 1/precision.
    for (int k = 0; static_cast<float>(k) <= d * static_cast<float>(MassCenterPrecision); ++k) {
      CenterOfMass = CenterOfMass + middle;
      ++_CenterOfMassCount;
    }
  }
  if (auto* body = _PathRigidbody.Get(); body && DynamicMass && NewVertices.size() > 2)
    body->SetMass(body->Mass() + pointCount);
}

void ShapeDrawingManager::EndStroke() {
  SetFreeze(false);
  if (_CanDraw && _Clone) {
    if (auto* circle = MousePointerCircleCollider.Get()) circle->SetIsTrigger(true);
    _MouseHit = false;
    const engine::Vector3 pointer = PointerPosition();
    // The release point closes the band but is no sample, so the steps below work with n - 1
    // points. It may coincide with the last sample and give no direction, which is why the outline
    // reuses the previous angle.
    NewVertices.push_back(Flat(_Clone->GetTransform().InverseTransformPoint(pointer)));
    const int n = static_cast<int>(NewVertices.size());
    if (auto* polygon = _PathPolygonCollider.Get()) {
      _NewVertices2.clear();
      BuildOutline(NewVertices, true);
      polygon->SetPoints(_NewVertices2);
      polygon->SetSharedMaterial(PhysicsMaterial);
    }
    CalculatesPrevCenterOfMassAndMass(static_cast<float>(n - 1));
    const int finished = engine::LayerMask::NameToLayer(FinishedLayerName);
    if (finished >= 0) _Clone->SetLayer(finished);
    if (engine::LineRenderer* line = _PathLineRenderer.Get()) {
      std::vector<engine::Vector3> positions;
      // Rebuilding the line from the collider's points removes whatever was drawn after a hit, so
      // the picture matches the body that falls.
      for (int i = 0; i < n - 1; ++i)
        positions.emplace_back(NewVertices[static_cast<size_t>(i)].x, NewVertices[static_cast<size_t>(i)].y, 0.0f);
      line->SetPositions(std::move(positions));
    }
    const bool zeroWidth = WidthStart == 0.0f && WidthEnd == 0.0f;
    engine::Rigidbody2D* body = _PathRigidbody.Get();
    // This has to follow the calculation above, which adds the point count to the body's mass. A
    // mass of 1 with 10 points and a MassScale of 2 ends as 22.
    if (body) body->SetMass(DynamicMass ? MassScale * body->Mass() : MassScale);
    if (_CenterOfMassCount > 0) CenterOfMass = CenterOfMass / static_cast<float>(_CenterOfMassCount);
    if (body && n > 2 && !zeroWidth) body->SetCenterOfMass(CenterOfMass);
    if (ShowMassCenter && !MassCenter.empty()) {
      if (engine::SceneObject* marker = engine::Instantiate(MassCenter, &_Clone->GetTransform()))
        marker->GetTransform().SetLocalPosition({CenterOfMass.x, CenterOfMass.y, 0});
    }
    if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    _PosCount = 0;
    // Fewer than three entries means only the start and the release exist. Taking the number back
    // lets the next drawing reuse the name and keeps CloneNumber to drawings that were kept.
    if (n < 3 || zeroWidth) {
      --_CloneNumber;
      engine::Destroy(_Clone.Get());
    }
    StrokeFinished();
  }
  _CanDraw = true;
  SetFreeze(false);
  engine::SceneObject* drawing = _Clone.Get();
  // A discarded clone can still be referenced here, so the destroying check keeps the freeze
  // component off it. With FixedPosition the body becomes static, overriding the dynamic type set
  // above.
  if (!FixedPosition && drawing && !drawing->IsDestroying()) {
    AddFreezeComponent(*drawing);
  } else if (auto* body = _PathRigidbody.Get()) {
    body->SetBodyType(engine::RigidbodyType2D::Static);
  }
}

}  // namespace VTPhysicsDrawings
