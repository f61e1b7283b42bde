/*
 * Voxelises scene geometry with Recast into walkable polygon meshes, answers position and path
 * queries on them with Detour, and walks agents along the resulting corners. Surfaces and
 * obstacles register with the shared NavWorld while enabled; a bake gathers triangles, cuts out
 * the carving obstacles and leaves its result on the surface. Obstacle changes only set a dirty
 * flag, and the next position, path or movement query bakes again before it answers. Agents keep a
 * feet position on the mesh and steer at one corner at a time, sliding along the mesh's edges.
 */
#include "engine/space/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"

namespace engine {
namespace navigation {

namespace {

constexpr int kMaxPolys = 512;
constexpr unsigned short kWalkFlag = 1;

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, RecastFree>;

float HorizontalDistance(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

// Triangles in world space, three vertices each.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  void Add(Vector3 a, Vector3 b, Vector3 c) {
    // Vertices are not shared between triangles: with two triangles stored there are 18 floats, so
    // the third starts at vertex 6.
    int base = static_cast<int>(verts.size() / 3);
    for (Vector3 v : {a, b, c}) verts.insert(verts.end(), {v.x, v.y, v.z});
    tris.insert(tris.end(), {base, base + 1, base + 2});
  }
  void AddMesh(const Mesh& m, const std::function<Vector3(Vector3)>& toWorld) {
    if (!m.IsValid()) return;
    // Testing i + 2 skips an incomplete triple at the end and also copes with an empty list, where
    // size() - 2 would wrap around.
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3)
      Add(toWorld(m.vertices[m.triangles[i]]), toWorld(m.vertices[m.triangles[i + 1]]),
          toWorld(m.vertices[m.triangles[i + 2]]));
  }
};

}  // namespace

// One baked mesh with its query object.
class Baked {
 public:
  // The query refers to the mesh, so it goes first. Either pointer may be null when a bake gave up
  // halfway; the tile data belongs to the mesh and is freed with it.
  ~Baked() {
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
  }
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  Bounds bounds;
  float agentRadius = 0.5f, agentHeight = 2.0f;
  dtQueryFilter filter;

  // The nearest polygon within the extents, and the point on it.
  bool Nearest(Vector3 p, Vector3 extents, dtPolyRef& ref, Vector3& on) const {
    float ext[3] = {extents.x, extents.y, extents.z};
    float pos[3] = {p.x, p.y, p.z}, out[3];
    ref = 0;
    // Detour reports success even when no polygon lies in the search box, leaving the reference at
    // 0, so both have to be tested.
    if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, out)) || !ref) return false;
    on = {out[0], out[1], out[2]};
    return true;
  }
  // Half sizes, measured each way from the point: radius 0.5 and height 2 search 2 units to every
  // side and 2 up and down.
  Vector3 SearchExtents() const { return {agentRadius * 4, agentHeight, agentRadius * 4}; }
};

class NavWorld {
 public:
  static NavWorld& Current() { return Engine::Current().Facility<NavWorld>(); }

  std::vector<Ref<NavMeshSurface>> surfaces;
  std::vector<Ref<NavMeshObstacle>> obstacles;
  bool dirty = false;

  // Drops references whose object is gone. The loops over these lists still test each reference,
  // since one can die between two calls.
  void Forget() {
    std::erase_if(surfaces, [](const Ref<NavMeshSurface>& s) { return !s; });
    std::erase_if(obstacles, [](const Ref<NavMeshObstacle>& o) { return !o; });
  }

  // Bakes again the meshes that obstacles changed since they were baked.
  void Refresh() {
    if (!dirty) return;
    // However many obstacles changed since the last query, the surfaces are baked once, here. The
    // cost falls on whichever query comes first.
    dirty = false;
    Forget();
    for (auto& s : surfaces)
      if (s && s->HasData()) s->BuildNavMesh();
  }

  // The mesh whose surface lies nearest to the point (within its search extents).
  const Baked* MeshAt(Vector3 p, dtPolyRef& ref, Vector3& on) {
    // Has to come before the search: a rebake replaces the meshes, and polygon references and the
    // returned pointer belong to one bake. Callers use them at once and do not keep them.
    Refresh();
    const Baked* best = nullptr;
    float bestDistance = 0;
    for (auto& s : surfaces) {
      if (!s || !s->m_baked) continue;
      dtPolyRef r;
      Vector3 o;
      if (!s->m_baked->Nearest(p, s->m_baked->SearchExtents(), r, o)) continue;
      float d = Vector3::Distance(p, o);
      if (!best || d < bestDistance) {
        best = s->m_baked.get();
        bestDistance = d;
        ref = r;
        on = o;
      }
    }
    return best;
  }

  bool Path(Vector3 source, Vector3 target, NavMeshPath& path) {
    path.ClearCorners();
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    const Baked* b = MeshAt(source, startRef, start);
    // The target is looked up on the mesh chosen for the source, so a path stays on one surface's
    // mesh and does not cross to another's.
    if (!b || !b->Nearest(target, b->SearchExtents(), endRef, end)) return false;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    dtStatus status = b->query->findPath(startRef, endRef, s, e, &b->filter, polys, &count, kMaxPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // When the target polygon cannot be reached, Detour still returns the way to the polygon it
    // found nearest to it, so the last polygon tells whether the search arrived.
    bool reached = polys[count - 1] == endRef && !(status & DT_PARTIAL_RESULT);
    if (!reached) {
      float closest[3];
      // Pulls the end onto the last polygon of the corridor, so that the corners below lead to the
      // nearest reachable point instead of aiming outside the corridor.
      b->query->closestPointOnPoly(polys[count - 1], e, closest, nullptr);
      std::copy(closest, closest + 3, e);
    }
    float straight[kMaxPolys * 3];
    int straightCount = 0;
    // Turns the polygon corridor into the corners where the way bends, with the start and end
    // included. Per-corner flags and polygon references are not needed, hence the null pointers.
    b->query->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &straightCount, kMaxPolys);
    for (int i = 0; i < straightCount; ++i)
      path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    if (path.corners.empty()) return false;
    // A target beside the mesh is reached only as far as its nearest point.
    bool onTarget = reached && HorizontalDistance(Vector3(e[0], e[1], e[2]), target) <= b->agentRadius;
    // With an agent radius of 0.5, a target 0.4 beside the mesh still completes the path and one
    // 0.8 away makes it partial. Height is left out of the comparison, so a target point above the
    // floor counts too.
    path.status = onTarget ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
  }

  bool Sample(Vector3 source, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    Refresh();
    for (auto& s : surfaces) {
      if (!s || !s->m_baked) continue;
      dtPolyRef ref;
      Vector3 on;
      if (!s->m_baked->Nearest(source, {maxDistance, maxDistance, maxDistance}, ref, on)) continue;
      float d = Vector3::Distance(source, on);
      // The search box reaches further at its corners than maxDistance: with a limit of 1, a point
      // offset by 0.9 in both x and z lies in the box but is 1.27 away, so it is refused here.
      if (d <= maxDistance && (!hit.hit || d < hit.distance)) hit = {on, d, true};
    }
    return hit.hit;
  }

  // Slides from `from` towards `to` over the mesh, stopping at its edges; the result lies on the surface.
  Vector3 MoveAlong(Vector3 from, Vector3 to, bool& onMesh) {
    dtPolyRef ref;
    Vector3 on;
    const Baked* b = MeshAt(from, ref, on);
    onMesh = b != nullptr;
    // Off the mesh there is nothing to slide along, so the wanted position is returned as it is
    // and onMesh tells the caller.
    if (!b) return to;
    float s[3] = {on.x, on.y, on.z}, e[3] = {to.x, to.y, to.z}, out[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(b->query->moveAlongSurface(ref, s, e, &b->filter, out, visited, &nvisited, 16)) || !nvisited)
      return on;
    // The slide follows the polygons sideways but does not settle the height. The height is read
    // from the last polygon visited; if that fails, the slide's own y stays.
    float h = out[1];
    if (dtStatusSucceed(b->query->getPolyHeight(visited[nvisited - 1], out, &h))) out[1] = h;
    return {out[0], out[1], out[2]};
  }
};

namespace {

// Collects the world-space triangles of the surface's own subtree or of the whole scene. Solid
// colliders are preferred; the drawn mesh is used only for an object that has none.
void Gather(const NavMeshSurface& surface, Soup& soup) {
  std::vector<SceneObject*> objects;
  if (surface.collectObjects == CollectObjects::Children) {
    std::vector<Transform*> stack{&surface.GetTransform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      objects.push_back(&t->Object());
      for (Transform* c : t->Children()) stack.push_back(c);
    }
  } else {
    for (Transform* t : FindObjectsOfType<Transform>()) objects.push_back(&t->Object());
  }
  static const std::shared_ptr<Mesh> kUnitCube = Mesh::Cube();
  for (SceneObject* o : objects) {
    // Bit n of the mask admits layer n: layer 3 needs the mask value 8. Masking with 31 keeps the
    // shift within the width of the mask.
    if (!o->ActiveInHierarchy() || !((surface.layerMask >> (o->Layer() & 31)) & 1)) continue;
    // What walks or carves is not ground.
    if (o->GetComponent<NavMeshAgent>() || o->GetComponent<NavMeshObstacle>()) continue;
    const Transform& t = o->GetTransform();
    bool fromCollider = false;
    for (Collider* c : o->GetComponents<Collider>()) {
      // A trigger or a disabled collider does not block anything, so it does not count as the
      // object's ground and leaves the drawn mesh in play.
      if (!c->Enabled() || c->isTrigger) continue;
      fromCollider = true;
      if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // Size and centre are applied in local space before the transform, so a rotated box keeps
        // its slanted faces.
        soup.AddMesh(*kUnitCube, [&](Vector3 v) { return t.TransformPoint(box->center + Vector3::Scale(v, box->size)); });
      } else if (auto* mc = dynamic_cast<MeshCollider*>(c); mc && mc->sharedMesh) {
        soup.AddMesh(*mc->sharedMesh, [&](Vector3 v) { return t.TransformPoint(v); });
      } else {
        // Other shapes, and a mesh collider without a mesh, enter as their world bounds: a sphere
        // of radius 1 is baked as a cube with sides of 2, flat top included.
        Bounds b = c->GetBounds();
        soup.AddMesh(*kUnitCube, [&](Vector3 v) { return b.center + Vector3::Scale(v, b.Size()); });
      }
    }
    if (fromCollider) continue;
    // Reached only without a solid collider. A disabled renderer keeps its mesh out of the bake.
    auto* filter = o->GetComponent<MeshFilter>();
    auto* renderer = o->GetComponent<MeshRenderer>();
    if (filter && filter->sharedMesh && renderer && renderer->Enabled())
      soup.AddMesh(*filter->sharedMesh, [&](Vector3 v) { return t.TransformPoint(v); });
  }
}

}  // namespace

// Runs the Recast stages in their required order and packs the result for Detour. Null means there
// was no geometry, the grid was out of range, a stage failed or nothing walkable remained; the
// smart pointers release the intermediate data on each of these exits.
std::shared_ptr<Baked> Bake(const NavMeshSurface& s, const std::vector<Bounds>& holes) {
  Soup soup;
  Gather(s, soup);
  if (soup.tris.empty()) return nullptr;
  rcContext ctx(false);
  rcConfig cfg{};
  // Without a set voxel size, a third of the agent's radius but at least 0.05: radius 0.6 gives
  // 0.2, radius 0.1 gives 0.05.
  cfg.cs = s.voxelSize > 0 ? s.voxelSize : std::max(0.05f, s.agentRadius / 3.0f);
  cfg.ch = cfg.cs * 0.5f;
  cfg.walkableSlopeAngle = s.agentSlope;
  // World units become voxel counts, rounded against the agent: height and radius up, climb down.
  // With cells of 0.25 (0.125 high), height 1.8 takes 15 voxels, climb 0.4 takes 3 and radius 0.6
  // takes 3, so the mesh does not promise room or steps the agent cannot manage.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Both areas count cells, so they shrink with the voxel size. At 0.25, isolated patches under
  // 0.5 square units are dropped, and regions under 25 are merged into a neighbour where possible.
  cfg.minRegionArea = 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour accepts at most six vertices per polygon, so a larger value would make the tile
  // creation below fail.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  int nverts = static_cast<int>(soup.verts.size() / 3), ntris = static_cast<int>(soup.tris.size() / 3);
  rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied in 64 bits, because two large int sides could overflow before the comparison. At
  // voxels of 0.25 the limit equals an area of 1000 by 1000 units.
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<int64_t>(cfg.width) * cfg.height > 16'000'000) {
    Log::Warning("Navigation mesh: the walkable area is too large or empty for voxels of " + std::to_string(cfg.cs));
    return nullptr;
  }

  RcPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
  // Zero means not walkable; the next call marks the triangles that are flat enough. Steep ones
  // are rasterized all the same, so that walls still block the space they fill.
  std::vector<unsigned char> areas(ntris, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts, soup.tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return nullptr;
  // Low steps within the climb height become walkable first; then spans beside a drop and spans
  // without headroom are taken out. All three need the solid spans, so they run before the compact
  // field is built.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  // Obstacles cut holes before erosion, so that agents keep their radius away from them too.
  for (const Bounds& h : holes) {
    // The box is lowered by the climb height, so that an obstacle hovering just above the floor
    // still cuts it: with its bottom at 0.3 and a climb of 0.4, the box starts at -0.1 and
    // includes a floor at 0.
    float lo[3] = {h.Min().x, h.Min().y - s.agentClimb, h.Min().z}, hi[3] = {h.Max().x, h.Max().y, h.Max().z};
    rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, *chf);
  }
  // Shrinks the walkable area by the agent's radius, which lets queries treat the agent as a
  // point. The distance field and the regions are computed from this shrunken area, so they have
  // to follow it.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
  if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
  RcPtr<rcContourSet> contours(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return nullptr;
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) || pmesh->npolys == 0) return nullptr;
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return nullptr;
  for (int i = 0; i < pmesh->npolys; ++i) {
    // The flag has to be set before the area is rewritten, since it is derived from the area.
    // Queries include only polygons with the walk flag; walkable ones then move to Detour's area
    // 0.
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;

  auto baked = std::make_shared<Baked>();
  baked->mesh = dtAllocNavMesh();
  // The flag hands the tile data to the mesh once init succeeds, and it must not be freed here
  // afterwards. Until then it is still ours, hence the dtFree on failure.
  if (!baked->mesh || dtStatusFailed(baked->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  baked->query = dtAllocNavMeshQuery();
  // 2048 is the size of the search's node pool; a path that would need more nodes comes back
  // partial. On failure the Baked destructor frees what was allocated so far.
  if (!baked->query || dtStatusFailed(baked->query->init(baked->mesh, 2048))) return nullptr;
  baked->filter.setIncludeFlags(kWalkFlag);
  baked->filter.setExcludeFlags(0);
  baked->bounds.SetMinMax({pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]}, {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]});
  baked->agentRadius = s.agentRadius;
  baked->agentHeight = s.agentHeight;
  return baked;
}

}  // namespace navigation

using navigation::NavWorld;

float NavMeshPath::Length() const {
  // Adds up the legs between neighbouring corners: legs of 3 and 4 give 7. Fewer than two corners
  // give 0.
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int /*areaMask*/, NavMeshPath& path) {
  return NavWorld::Current().Path(source, target, path);
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
  return NavWorld::Current().Sample(source, maxDistance, hit);
}

bool NavMesh::HasData() {
  for (auto& s : NavWorld::Current().surfaces)
    if (s && s->HasData()) return true;
  return false;
}

// ---- surfaces and obstacles -------------------------------------------------------------------------

void NavMeshSurface::OnEnable() {
  NavWorld& w = NavWorld::Current();
  w.Forget();
  w.surfaces.emplace_back(this);
}

void NavMeshSurface::OnDisable() {
  // This may run while the engine is being torn down, when there is no world left to reach through
  // Engine::Current().
  if (!Engine::Exists()) return;
  NavWorld& w = NavWorld::Current();
  // Only the registration goes. The baked mesh stays on the surface and serves queries again once
  // it is enabled.
  std::erase_if(w.surfaces, [this](const Ref<NavMeshSurface>& s) { return !s || s.Get() == this; });
}

void NavMeshSurface::Start() {
  if (buildOnStart) BuildNavMesh();
}

NavMeshSurface::~NavMeshSurface() = default;

bool NavMeshSurface::BuildNavMesh() {
  std::vector<Bounds> holes;
  // Holes are taken from the obstacles as they stand now; a disabled or non-carving one leaves the
  // ground whole.
  for (auto& o : NavWorld::Current().obstacles)
    if (o && o->IsActiveAndEnabled() && o->carving) holes.push_back(o->WorldBounds());
  // The old mesh is replaced even when the bake returns null, so a failed rebuild leaves the
  // surface without data.
  m_baked = navigation::Bake(*this, holes);
  if (!m_baked) Log::Warning("Navigation mesh of " + Object().Name() + ": nothing walkable was found");
  return m_baked != nullptr;
}

void NavMeshSurface::RemoveData() { m_baked.reset(); }

Bounds NavMeshSurface::BakedBounds() const { return m_baked ? m_baked->bounds : Bounds(); }

Bounds NavMeshObstacle::WorldBounds() const {
  const Transform& t = GetTransform();
  return TransformBounds(t, Bounds(center, size));
}

void NavMeshObstacle::OnEnable() {
  NavWorld& w = NavWorld::Current();
  w.Forget();
  w.obstacles.emplace_back(this);
  m_bakedAt = GetTransform().Position();
  // Only marks the world; the hole appears with the bake that the next query triggers.
  if (carving) w.dirty = true;
}

void NavMeshObstacle::OnDisable() {
  if (!Engine::Exists()) return;
  NavWorld& w = NavWorld::Current();
  std::erase_if(w.obstacles, [this](const Ref<NavMeshObstacle>& o) { return !o || o.Get() == this; });
  if (carving) w.dirty = true;
}

void NavMeshObstacle::Update() {
  if (!carving) return;
  Vector3 p = GetTransform().Position();
  // Measured from the position that last triggered a bake, not from the previous frame, so slow
  // movement adds up: at 0.04 a frame and a threshold of 0.1, the third frame asks for a bake.
  if (Vector3::Distance(p, m_bakedAt) > carvingMoveThreshold) {
    m_bakedAt = p;
    NavWorld::Current().dirty = true;
  }
}

// ---- agents -------------------------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
  m_hasPath = false;
  m_velocity = m_desiredVelocity = Vector3::Zero();
  Locate();
}

// Snaps the feet to the mesh. They lie baseOffset below the transform, and the search reaches the
// larger of the height and four radii. When nothing is found the raw feet position is kept, and
// Update tries again each frame while the agent is off the mesh.
void NavMeshAgent::Locate() {
  NavMeshHit hit;
  Vector3 feet = GetTransform().Position() - Vector3(0, baseOffset, 0);
  m_onMesh = NavMesh::SamplePosition(feet, hit, std::max(height, radius * 4), areaMask);
  m_position = m_onMesh ? hit.position : feet;
}

bool NavMeshAgent::Warp(Vector3 position) {
  NavMeshHit hit;
  // Sampled before anything changes, so a refused warp leaves the agent's position and path as
  // they were.
  if (!NavMesh::SamplePosition(position, hit, std::max(height, radius * 4), areaMask)) return false;
  m_position = hit.position;
  m_onMesh = true;
  ResetPath();
  GetTransform().SetPosition(m_position + Vector3(0, baseOffset, 0));
  return true;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
  return NavMesh::CalculatePath(m_position, target, areaMask, path);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!IsActiveAndEnabled()) return false;
  if (!m_onMesh) Locate();
  if (!m_onMesh) return false;
  NavMeshPath path;
  if (!CalculatePath(target, path) || !SetPath(path)) return false;
  // Has to follow SetPath, which stores the path's last corner as the destination; for a partial
  // path that differs from the requested target.
  m_destination = target;
  return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
  m_path = path;
  // The first corner is where the path starts, normally the agent's own place, so steering begins
  // at the second. A path with a single corner steers at that one.
  m_corner = path.corners.size() > 1 ? 1 : 0;
  m_hasPath = true;
  m_destination = path.corners.back();
  return true;
}

void NavMeshAgent::ResetPath() {
  m_hasPath = false;
  m_path.ClearCorners();
  m_corner = 0;
  m_desiredVelocity = Vector3::Zero();
}

// The straight way to the current corner plus the legs after it: 2 units before a corner that is
// followed by a leg of 4 gives 6.
float NavMeshAgent::RemainingDistance() const {
  if (!m_hasPath || m_path.corners.empty()) return 0;
  float d = Vector3::Distance(m_position, m_path.corners[m_corner]);
  for (size_t i = m_corner + 1; i < m_path.corners.size(); ++i)
    d += Vector3::Distance(m_path.corners[i - 1], m_path.corners[i]);
  return d;
}

Vector3 NavMeshAgent::SteeringTarget() const {
  return m_hasPath && !m_path.corners.empty() ? m_path.corners[m_corner] : m_position;
}

void NavMeshAgent::Move(Vector3 offset) {
  bool on = false;
  m_position = NavWorld::Current().MoveAlong(m_position, m_position + offset, on);
  m_onMesh = on;
  if (updatePosition) GetTransform().SetPosition(m_position + Vector3(0, baseOffset, 0));
}

void NavMeshAgent::Update() {
  // When something else moves the object, the transform is the authority, and the agent's position
  // is read back from it before steering.
  if (!updatePosition) m_position = GetTransform().Position() - Vector3(0, baseOffset, 0);
  if (!m_onMesh) Locate();
  Advance(Time::DeltaTime());
}

void NavMeshAgent::Advance(float dt) {
  if (dt <= 0) return;
  // Without a path, or while stopped, the wanted velocity stays zero, so the agent slows down at
  // its acceleration instead of halting at once.
  m_desiredVelocity = Vector3::Zero();
  if (m_hasPath && !isStopped) {
    // A stored path has at least one corner, since SetPath refuses empty ones, so the subtraction
    // cannot wrap. Corners already underfoot are skipped, because they give no direction to steer
    // in; the last one is kept as the goal.
    const size_t last = m_path.corners.size() - 1;
    while (m_corner < last && navigation::HorizontalDistance(m_position, m_path.corners[m_corner]) < 1e-3f) ++m_corner;
    float remaining = RemainingDistance();
    float want = speed;
    if (remaining <= stoppingDistance) want = 0;
    else if (autoBraking) want = std::min(speed, std::sqrt(2 * acceleration * (remaining - stoppingDistance)));
    m_desiredVelocity = (m_path.corners[m_corner] - m_position).Normalized() * want;
  }
  // The velocity changes by at most acceleration times dt. The braking speed above is the highest
  // from which that deceleration still stops in the distance left: acceleration 8 with 1 unit to
  // go allows a speed of 4.
  m_velocity = Vector3::MoveTowards(m_velocity, m_desiredVelocity, acceleration * dt);
  if (m_velocity == Vector3::Zero()) {
    // Covers a path that ends where the agent already stands, which would otherwise stay active
    // without any movement to finish it.
    if (m_hasPath && RemainingDistance() < 1e-3f) ResetPath();
    return;
  }
  Vector3 step = m_velocity * dt;
  if (m_hasPath) {
    // Never past the corner steered at: turn there.
    Vector3 toCorner = m_path.corners[m_corner] - m_position;
    // The step is cut at the corner and the rest of this frame's travel is dropped. At an inner
    // corner the speed is kept and the next frame steers at the following one; at the last corner
    // the agent stops dead.
    if (step.Magnitude() >= toCorner.Magnitude()) {
      step = toCorner;
      if (m_corner + 1 < m_path.corners.size()) ++m_corner;
      else m_velocity = Vector3::Zero();
    }
  }
  bool on = false;
  Vector3 next = NavWorld::Current().MoveAlong(m_position, m_position + step, on);
  m_onMesh = on;
  // Off the mesh the agent goes on in a straight line, and the next Update looks for the mesh
  // again.
  m_position = on ? next : m_position + step;
  if (m_hasPath && m_corner + 1 == m_path.corners.size() && Vector3::Distance(m_position, m_path.corners.back()) < 1e-3f)
    ResetPath();
  Transform& t = GetTransform();
  if (updatePosition) t.SetPosition(m_position + Vector3(0, baseOffset, 0));
  // The vertical part is left out, so the agent stays upright on slopes. Below about 0.001 units
  // per second there is no usable heading, and the rotation is left alone.
  Vector3 flat(m_velocity.x, 0, m_velocity.z);
  if (updateRotation && flat.SqrMagnitude() > 1e-6f)
    t.SetRotation(Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
}

}  // namespace engine
