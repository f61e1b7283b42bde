#pragma once
// The shape-drawing engine's stroke mechanics, shared by the drawing activities' managers. A finger stroke becomes a visible line sampled every VerticesDistance of travel, with a collider that
// grows with it (a band around the line, or an open polyline); when the finger lifts, the drawing gets
// its mass and centre of mass and falls as a dynamic 2D body. The pointer body, pulled towards the finger
// by a target joint, is what samples the line: solid while drawing in FollowTheEdge mode, so the stroke
// slides along obstacles; in CutAfterCollision mode the collider stops growing once it touches one.
//
// An activity's manager decides when a stroke starts and ends (its pointer rules) and supplies the freeze
// flag of its activity, the parent of new drawings and what a finished stroke reports.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Physics2D.h"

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

class ShapeDrawingManager : public engine::Component {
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
  // The drawing now being made (or the last one), null once destroyed.
  engine::SceneObject* CurrentDrawing() const { return _Clone.Get(); }
  // The polygon outline of the current stroke.
  const std::vector<engine::Vector2>& Outline() const { return _NewVertices2; }

  // The pointer body follows the finger each physics step.
  void FixedUpdate() override;

  // The activity's freeze flag: set while a stroke is in progress.
  virtual bool Freeze() const = 0;
  virtual void SetFreeze(bool freeze) = 0;

 protected:
  // Where new drawings go (null: the top level of the scene).
  virtual engine::Transform* DrawingParent() const = 0;
  // Puts the activity's freeze component on a finished drawing.
  virtual void AddFreezeComponent(engine::SceneObject& drawing) = 0;
  // Every release that ends a stroke, also a discarded one.
  virtual void StrokeFinished() {}

  // Makes "Layer9" ignore itself.
  static void IgnoreDrawnLayer();
  // The finger's world position (the camera's screen-to-world of the pointer, as 2D).
  engine::Vector2 FingerWorldPosition() const;
  engine::Vector3 PointerPosition() const;
  // The pointer body to the finger, solid in FollowTheEdge mode, scaled to WidthEnd; a new drawing.
  void BeginStroke();
  // The hold: the stroke grows (the collider only until the pointer touched an obstacle in cut mode).
  void HoldStroke();
  // The release: the drawing is finished (or discarded), then drawing is allowed again.
  void EndStroke();
  // Sets the line of the drawing template (or a drawing) to local space, material, colours and widths.
  void SetUpLine(engine::LineRenderer& line) const;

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

 private:
  float CameraDepth() const;
  void StartTemplate();
  void DrawVisibleLine();
  // Appends the band around points[0 .. count-1] to _NewVertices2; with `reuseLastAngle` the last step
  // keeps the previous direction.
  void BuildOutline(const std::vector<engine::Vector2>& points, bool reuseLastAngle);
  void CalculatesPrevCenterOfMassAndMass(float pointCount);
};

}  // namespace VTPhysicsDrawings
