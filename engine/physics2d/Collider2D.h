#pragma once
// 2D colliders: circle, box, polygon (any simple outline; concave ones are split into convex pieces) and
// edge chains, each with an offset from its object. A collider belongs to the nearest enabled Rigidbody2D
// on its object or up its parents; without one it is a static collider that follows its object's
// transform. Shapes are placed by the object's world transform (position, z rotation and scale).
//
// A trigger collider reports overlaps (ITrigger2DHandler) and pushes nothing. Changes made through the
// setters take effect at once.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/PoseStamp.h"

class b2Body;
class b2Fixture;

namespace engine {

class ICollision2DHandler;
class ITrigger2DHandler;
class Physics2DWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vector2 Offset() const { return m_offset; }
  void SetOffset(Vector2 offset);
  bool IsTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);
  const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return m_material; }
  // Null gives the default surface (friction 0.4, no bounce).
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  // Mass per square unit, used when the body computes its mass from its colliders.
  float Density() const { return m_density; }
  void SetDensity(float density);
  // Lets an effector on this object act through this collider.
  bool UsedByEffector() const { return m_usedByEffector; }
  void SetUsedByEffector(bool used) { m_usedByEffector = used; }

  // The rigid body this collider moves with, or nullptr for a static collider.
  Rigidbody2D* AttachedRigidbody() const;
  // Whether the collider is in the simulation now (enabled on an active object, with a usable shape).
  bool InWorld() const { return !m_fixtures.empty(); }
  // Convex pieces in the simulation (a concave polygon has several).
  int ShapeCount() const { return static_cast<int>(m_fixtures.size()); }
  // World-space bounding box of the shapes (the object's position with zero size when not in the world).
  Bounds GetBounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  // Whether the two colliders touch after the last step.
  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(int layerMask = -1) const;

  void OnEnable() override;
  void OnDisable() override;

  // A shape in the collider's local space, offset applied.
  struct Shape {
    enum class Kind { Circle, Polygon, Edges };
    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;  // circle: the centre; polygon: a convex piece; edges: a polyline
    float radius = 0;
  };

 protected:
  virtual void BuildShapes(std::vector<Shape>& out) const = 0;
  // Rebuilds the collider's shapes in the simulation after a change of its geometry.
  void ShapeChanged();

 private:
  friend class Physics2DWorld;
  Vector2 m_offset;
  bool m_isTrigger = false;
  std::shared_ptr<PhysicsMaterial2D> m_material;
  float m_density = 1.0f;
  bool m_usedByEffector = false;

  uint64_t m_id = 0;
  Rigidbody2D* m_owner = nullptr;  // null: m_ownBody is this collider's static body
  b2Body* m_ownBody = nullptr;
  std::vector<b2Fixture*> m_fixtures;
  PoseStamp m_ownBodyStamp;  // as Rigidbody2D's, for m_ownBody
  float m_placement[6] = {};  // collider space to body space, as last built
  std::vector<float> m_placementStamp;  // what the placement came from (PoseStamp::ReadPlacement), or empty
  int m_builtLayer = 0;
  bool m_listed = false;  // enabled: in the world's list (even with no usable shape)

  // The contact handlers among one object's components, as found when its components were last
  // changed: [0] this collider's object, [1] its body's object when that is another one.
  struct Handlers {
    const SceneObject* object = nullptr;
    uint64_t stamp = 0;
    std::vector<std::pair<Component*, ICollision2DHandler*>> collision;
    std::vector<std::pair<Component*, ITrigger2DHandler*>> trigger;
  };
  Handlers m_handlers[2];
  // Whether a component hears its collisions and its overlaps, as found at the engine's tree version
  // m_heardAt (kept while it stays the same and the collider stays on its body).
  uint64_t m_heardAt = ~uint64_t{0};
  bool m_hearsCollisions = false;
  bool m_hearsTriggers = false;
};

class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  float m_radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 Size() const { return m_size; }
  void SetSize(Vector2 size);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  Vector2 m_size{1, 1};
};

// One or more closed outlines. Each outline may be concave; its convex pieces are made once per change.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();
  int PathCount() const { return static_cast<int>(m_paths.size()); }
  void SetPathCount(int count);
  const std::vector<Vector2>& GetPath(int index) const { return m_paths.at(static_cast<size_t>(index)); }
  void SetPath(int index, std::vector<Vector2> points);
  // The first outline.
  const std::vector<Vector2>& Points() const { return GetPath(0); }
  void SetPoints(std::vector<Vector2> points);
  // Convex pieces of every outline, in local space without the offset.
  const std::vector<std::vector<Vector2>>& ConvexPieces() const { return m_pieces; }

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  void Decompose();
  std::vector<std::vector<Vector2>> m_paths;
  std::vector<std::vector<Vector2>> m_pieces;
};

// An open polyline that collides along its segments from both sides.
class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D();
  const std::vector<Vector2>& Points() const { return m_points; }
  void SetPoints(std::vector<Vector2> points);
  float EdgeRadius() const { return m_edgeRadius; }
  void SetEdgeRadius(float radius);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  std::vector<Vector2> m_points;
  float m_edgeRadius = 0;
};

}  // namespace engine
