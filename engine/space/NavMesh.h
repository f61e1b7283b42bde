#pragma once
// Navigation: walkable surfaces baked into navigation meshes (Recast), paths over them (Detour), agents
// that walk those paths and obstacles that cut holes in them.
//
// A NavMeshSurface bakes the colliders and meshes below its object (or in all loaded scenes) into a mesh
// for one kind of agent; NavMesh's queries search every baked mesh of the current engine. Obstacles
// carve: a surface bakes again when an obstacle near it is added, moved past its threshold or removed.

#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"

namespace engine {

namespace navigation {
class Baked;
class NavWorld;
}  // namespace navigation

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  // The path's turning points from start to end (its straight-line form over the mesh).
  std::vector<Vector3> corners;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  // The length along the corners.
  float Length() const;
};

struct NavMeshHit {
  Vector3 position;
  float distance = 0;
  bool hit = false;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  // A path from source to target. False (and PathInvalid) when either end is off every mesh; a target
  // that cannot be reached gives a partial path to the reachable point nearest to it.
  static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
  // The nearest point of a mesh within maxDistance of source.
  static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
  // Whether any mesh is baked.
  static bool HasData();
};

enum class CollectObjects { All, Children };

class NavMeshSurface : public Component {
 public:
  CollectObjects collectObjects = CollectObjects::Children;
  int layerMask = LayerMask::kEverything;
  // The agent the mesh is baked for.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;  // degrees
  // Voxel size; 0 = a third of the agent's radius.
  float voxelSize = 0;
  // Bakes when the surface starts (a surface of objects built at run time).
  bool buildOnStart = false;
  // Bakes now; false when nothing walkable was found (the previous mesh is then dropped).
  bool BuildNavMesh();
  void RemoveData();
  bool HasData() const { return m_baked != nullptr; }
  Bounds BakedBounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  ~NavMeshSurface() override;

 private:
  friend class navigation::NavWorld;
  std::shared_ptr<navigation::Baked> m_baked;
};

class NavMeshObstacle : public Component {
 public:
  Vector3 center;
  Vector3 size = Vector3::One();
  bool carving = true;
  // A carving obstacle that moved further than this makes the meshes around it bake again.
  float carvingMoveThreshold = 0.1f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The obstacle's footprint in world space.
  Bounds WorldBounds() const;

 private:
  Vector3 m_bakedAt;
  bool m_counted = false;
};

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120.0f;  // degrees a second
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;
  // The agent moves its transform (else it follows wherever the transform is moved).
  bool updatePosition = true;
  // The agent turns its transform towards where it walks.
  bool updateRotation = true;
  int areaMask = NavMesh::AllAreas;
  bool isStopped = false;

  // Plans a path to the target and starts walking it. False when the agent or the target is off the mesh.
  bool SetDestination(Vector3 target);
  bool CalculatePath(Vector3 target, NavMeshPath& path) const;
  // Walks a path computed elsewhere; false for an invalid or empty one.
  bool SetPath(const NavMeshPath& path);
  void ResetPath();
  // Places the agent at once at the mesh point nearest to the position.
  bool Warp(Vector3 position);
  // Moves by an offset along the mesh (blocked at its edges).
  void Move(Vector3 offset);

  Vector3 Destination() const { return m_destination; }
  bool HasPath() const { return m_hasPath; }
  bool PathPending() const { return false; }  // paths are computed at once
  const NavMeshPath& Path() const { return m_path; }
  NavMeshPathStatus PathStatus() const { return m_path.status; }
  // Along the path from the agent to its end; 0 without a path.
  float RemainingDistance() const;
  // Where the agent wants to go, at its speed (slowing to stop within stoppingDistance when braking).
  Vector3 DesiredVelocity() const { return m_desiredVelocity; }
  Vector3 Velocity() const { return m_velocity; }
  void SetVelocity(Vector3 v) { m_velocity = v; }
  Vector3 NextPosition() const { return m_position; }
  Vector3 SteeringTarget() const;
  bool IsOnNavMesh() const { return m_onMesh; }

  void OnEnable() override;
  void Update() override;

 private:
  void Locate();
  void Advance(float dt);
  Vector3 m_position;
  Vector3 m_destination;
  Vector3 m_velocity;
  Vector3 m_desiredVelocity;
  NavMeshPath m_path;
  size_t m_corner = 0;
  bool m_hasPath = false;
  bool m_onMesh = false;
};

}  // namespace engine
