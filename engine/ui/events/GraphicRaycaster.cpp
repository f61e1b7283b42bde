/*
 * Finds which graphics of a canvas lie under a pointer and appends them as hits, topmost first.
 * The hierarchy is walked in draw order to number the graphics, each candidate is then tested
 * against its rectangle, its own raycast and, with a camera, its facing and distance. The priority
 * methods supply what the event system needs to rank these hits against those of other raycasters.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include <algorithm>

#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {
// Walks depth first, parent before children, numbering enabled graphics as it goes. A parent with
// one graphic and two children with one each get depths 0, 1 and 2. An inactive object ends the
// walk for its whole subtree.
void Collect(Transform& t, const GraphicRaycaster* self, bool isRoot, std::vector<std::pair<Graphic*, int>>& out,
             int& depth) {
  SceneObject& obj = t.Object();
  if (!obj.ActiveInHierarchy()) return;
  if (!isRoot) {
    auto* nested = obj.GetComponent<GraphicRaycaster>();
    // The nested raycaster must be enabled and sit with a canvas; otherwise its graphics are
    // collected here, as nothing else would report them.
    if (nested && nested != self && nested->Enabled() && obj.GetComponent<Canvas>()) return;
  }
  for (Graphic* g : obj.GetComponents<Graphic>())
    if (g->Enabled()) out.emplace_back(g, depth++);
  for (Transform* child : t.Children()) Collect(*child, self, false, out, depth);
}
}  // namespace

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() {
  Canvas* c = GetCanvas();
  return c ? c->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() {
  Canvas* c = GetCanvas();
  // Other canvases fall back to INT_MIN, which places overlay canvases above them.
  if (c && c->IsScreenSpaceOverlay()) return c->EffectiveSortingOrder();
  return BaseRaycaster::SortOrderPriority();
}

int GraphicRaycaster::RenderOrderPriority() {
  Canvas* c = GetCanvas();
  if (c && c->IsScreenSpaceOverlay()) return c->RenderOrder();
  return BaseRaycaster::RenderOrderPriority();
}

BaseRaycaster* GraphicRaycaster::RootRaycaster() {
  Canvas* c = GetCanvas();
  if (!c) return this;
  // Nested canvases answer with the root canvas's raycaster when it has one; Topmost compares this
  // identity before it compares depths.
  if (auto* r = c->RootCanvas()->GetComponent<GraphicRaycaster>()) return r;
  return this;
}

std::vector<std::pair<Graphic*, int>> GraphicRaycaster::GraphicsInDrawOrder() {
  std::vector<std::pair<Graphic*, int>> out;
  int depth = 0;
  Collect(GetTransform(), this, true, out, depth);
  return out;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* canvas = GetCanvas();
  if (!canvas || !canvas->IsActiveAndEnabled()) return;
  Camera* cam = EventCamera();
  Vector2 sp = eventData.position;
  if (cam && !cam->PixelRect().Contains(sp)) return;
  Ray ray = RectTransformUtility::ScreenPointToRay(cam, sp);

  std::vector<RaycastResult> hits;
  for (auto& [g, depth] : GraphicsInDrawOrder()) {
    // Filtering happens after numbering, so graphics that ignore raycasts still take up a depth.
    if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
    RectTransform* rt = g->GetRectTransform();
    if (!rt) continue;
    if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, sp, cam)) continue;
    if (!g->Raycast(sp, cam)) continue;
    Vector3 forward = g->GetTransform().Forward();
    float distance = 0;
    if (cam) {
      if (ignoreReversedGraphics && Vector3::Dot(cam->GetTransform().Forward(), forward) <= 0) continue;
      float denom = Vector3::Dot(forward, ray.direction);
      // Distance along the ray to the graphic's plane. With the origin at z 0, the ray and forward
      // both along +z and the graphic at z 5, it is 5 / 1 = 5. A ray nearly parallel to the plane
      // would divide by almost zero and gets 0 instead.
      distance = std::fabs(denom) > 1e-6f ? Vector3::Dot(forward, g->GetTransform().Position() - ray.origin) / denom : 0;
      // A negative distance means the plane lies behind the ray's origin.
      if (distance < 0) continue;
    }
    RaycastResult r;
    r.gameObject = &g->Object();
    r.module = this;
    r.distance = distance;
    r.depth = depth;
    Canvas* own = g->GetCanvas();
    // A graphic may belong to a nested canvas without a raycaster, so its own canvas's order takes
    // precedence.
    r.sortingOrder = own ? own->EffectiveSortingOrder() : canvas->EffectiveSortingOrder();
    r.screenPosition = sp;
    r.worldPosition = cam ? ray.GetPoint(distance) : Vector3(sp.x, sp.y, g->GetTransform().Position().z);
    r.worldNormal = -forward;
    hits.push_back(r);
  }
  // Topmost first.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  for (auto& h : hits) {
    // The index continues from hits already in the list: after 4 earlier ones the first here gets
    // 4. Lower indices win the final tie in Topmost.
    h.index = static_cast<float>(results.size());
    results.push_back(h);
  }
}

}  // namespace engine
