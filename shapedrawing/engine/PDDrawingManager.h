#pragma once
// The shape-drawing engine's drawing manager: one per activity scene, an observer of the activity store.
// A finger stroke becomes a visible line sampled every VerticesDistance of travel, with a collider that
// grows with it (a band around the line, or an open polyline); when the finger lifts, the drawing gets
// its mass and centre of mass and falls as a dynamic 2D body. The pointer body, pulled towards the finger
// by a target joint, is what samples the line: solid while drawing in FollowTheEdge mode, so the stroke
// slides along obstacles; in CutAfterCollision mode the collider stops growing once it touches one.
//
// It draws only after the intro animation has ended; a reset removes every drawing while the running
// drawing number goes on.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Physics2D.h"
#include "shapedrawing/physics/PDStore.h"

namespace engine {
class Camera;
class CircleCollider2D;
class EdgeCollider2D;
class LineRenderer;
class Material;
class PolygonCollider2D;
class Rigidbody2D;
class TargetJoint2D;
struct PhysicsMaterial2D;
}  // namespace engine

namespace VTPhysicsDrawings {

enum class PDColliderTypeChoices { PolygonCollider = 0, EdgeCollider = 1 };
enum class PDOverlapHandlingChoices { FollowTheEdge = 0, CutAfterCollision = 1, None = 2 };

// Layers of the drawings: "Layer9" (drawn) does not collide with itself; finished drawings go to "Layer12".
inline constexpr const char* DrawingLayerName = "Layer9";
inline constexpr const char* FinishedLayerName = "Layer12";
// The layer (13) the print camera shows.
inline constexpr const char* PrintLayerName = "Print";
// Names the drawing layers (9, 12 and 13) when nothing has named them yet.
void NameDrawingLayers();

class PDDrawingManager : public PDStoreObserver {
 public:
  engine::Ref<engine::Camera> Camera;
  // Template path of one drawing; the sheet holder replaces it per sheet.
  std::string Path;
  // Template path of the marker shown at a drawing's centre of mass.
  std::string MassCenter;
  engine::Ref<engine::SceneObject> MousePointer;
  int LayerMask = engine::LayerMask::kDefaultRaycastLayers;
  engine::Color ColorStart = engine::Color::Black();
  engine::Color ColorEnd = engine::Color::Black();
  std::shared_ptr<engine::PhysicsMaterial2D> PhysicsMaterial;
  // Parent of every drawing; its child count is the number of drawings on screen.
  engine::Ref<engine::Transform> ShapesHolder;
  // Line width at the first and the last point, in world units.
  float WidthStart = 0.2f;
  float WidthEnd = 0.2f;
  float VerticesDistance = 0.1f;
  // Collider points of the current stroke.
  std::vector<engine::Vector2> NewVertices;
  engine::Vector2 CenterOfMass;
  // Life of a drawing after release, in seconds; 0 or less: unlimited.
  float LifeTime = 0.0f;
  bool IsPermanent = false;
  bool FixedPosition = false;
  PDColliderTypeChoices ColliderType = PDColliderTypeChoices::PolygonCollider;
  bool ShowMassCenter = false;
  bool FreezeWhileDrawing = false;
  int MassCenterPrecision = 100;
  bool DynamicMass = true;
  float MassScale = 1.0f;
  float GravityScale = 1.0f;
  PDOverlapHandlingChoices OverlapHandling = PDOverlapHandlingChoices::FollowTheEdge;
  std::shared_ptr<engine::Material> PathMaterial;
  engine::Ref<engine::TargetJoint2D> MousePointerTargetJoin;
  engine::Ref<engine::CircleCollider2D> MousePointerCircleCollider;

  // Drawings started minus drawings discarded as too short.
  int CloneNumber() const { return _CloneNumber; }
  bool IsReady() const { return _IsReady; }
  // The drawing now being made (or the last one), null once destroyed.
  engine::SceneObject* CurrentDrawing() const { return _Clone.Get(); }
  // The polygon outline of the current stroke.
  const std::vector<engine::Vector2>& Outline() const { return _NewVertices2; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

 protected:
  engine::Ref<engine::EdgeCollider2D> _PathEdgeCollider;
  engine::Ref<engine::PolygonCollider2D> _PathPolygonCollider;
  engine::Ref<engine::Rigidbody2D> _PathRigidbody;
  engine::Ref<engine::LineRenderer> _PathLineRenderer;
  int _PosCount = 0;
  int _CloneNumber = 0;
  float _ColliderAngle = 0.0f;
  std::vector<engine::Vector2> _NewVertices2;
  std::vector<engine::Vector2> _NewVertices;
  engine::Ref<engine::SceneObject> _Clone;
  int _CenterOfMassCount = 0;
  engine::RaycastHit2D _Hit, _MouseRay;
  bool _MouseHit = false;
  bool _CanDraw = true;
  bool _IsReady = false;

 private:
  engine::Vector2 FingerWorldPosition() const;
  engine::Vector3 PointerPosition() const;
  float CameraDepth() const;
  void Press();
  void Release();
  void StartTemplate();
  void DrawVisibleLine();
  // Appends the band around points[0 .. count-1] to _NewVertices2; with `reuseLastAngle` the last step
  // keeps the previous direction.
  void BuildOutline(const std::vector<engine::Vector2>& points, bool reuseLastAngle);
  void CalculatesPrevCenterOfMassAndMass(float pointCount);
};

}  // namespace VTPhysicsDrawings
