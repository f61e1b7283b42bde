/*
 * Sizes, places and scales root canvases to fill the screen's safe area or their camera's view,
 * and answers questions about scale, order and camera for nested ones by asking the root.
 * UpdateLayout does the placing when a canvas is enabled and at each late update.
 * ForceUpdateCanvases does it at once for all cached roots, numbers them in render order and then
 * rebuilds the marked layouts below them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Disabled canvases are passed over, so a canvas below one can count as a root.
Canvas* Canvas::ParentCanvas() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (auto* c = t->Object().GetComponent<Canvas>(); c && c->Enabled()) return c;
  return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::RootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return c;
}

// The scaler is fed the same area that UpdateLayout fills, so size and scale agree. World-space
// canvases keep 1.
float Canvas::ScaleFactor() {
  Canvas* root = RootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
  if (auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
    Rect area = Screen::SafeArea();
    if (Camera* cam = root->EventCamera()) area = cam->PixelRect();
    return scaler->ComputeScaleFactor(area.width, area.height, Screen::Dpi());
  }
  return 1.0f;
}

float Canvas::ReferencePixelsPerUnit() {
  if (auto* scaler = RootCanvas()->GetComponent<CanvasScaler>()) return scaler->referencePixelsPerUnit;
  return 100.0f;
}

// Climbs to the nearest canvas that overrides sorting; if none does, the root's own order counts.
int Canvas::EffectiveSortingOrder() {
  if (overrideSorting) return sortingOrder;
  Canvas* parent = ParentCanvas();
  return parent ? parent->EffectiveSortingOrder() : sortingOrder;
}

// The number given by the last ForceUpdateCanvases.
int Canvas::RenderOrder() { return RootCanvas()->m_renderOrder; }

bool Canvas::IsScreenSpaceOverlay() {
  Canvas* root = RootCanvas();
  return root->renderMode == RenderMode::ScreenSpaceOverlay ||
         (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera);
}

// Null means the canvas is drawn straight to the screen, which includes a camera canvas with no
// camera set.
Camera* Canvas::EventCamera() {
  Canvas* root = RootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
    case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.Get() : Camera::Main();
  }
  return nullptr;
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

void Canvas::UpdateLayout() {
  if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  float scale = ScaleFactor();
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
  Rect area = cam ? cam->PixelRect() : Screen::SafeArea();
  // An area of 1920 x 1080 at scale 2 gives a canvas of 960 x 540 units, drawn twice as large.
  Vector2 size{area.width / scale, area.height / scale};

  Vector3 position{area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0};
  Quaternion rotation = Quaternion::Identity();
  float worldScale = scale;
  if (cam) {
    float d = planeDistance;
    float visibleHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                            : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The canvas height must fill the view at the plane's distance: a 60 degree view at distance
    // 10 is about 11.55 high, so 540 units need a scale of about 0.0214.
    worldScale = size.y > 0 ? visibleHeight / size.y : 1.0f;
    position = cam->GetTransform().Position() + cam->GetTransform().Forward() * d;
    rotation = cam->GetTransform().Rotation();
  }

  // Anchors must meet in one point before the size is set, or the size delta would be added to the
  // parent's size.
  if (rt->AnchorMin() != Vector2::Zero() || rt->AnchorMax() != Vector2::Zero()) rt->SetAnchors({0, 0}, {0, 0});
  if (rt->Pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
  if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
  // Position, rotation and scale are set in world space (the canvas may sit under a plain transform).
  if (rt->Position() != position) rt->SetPosition(position);
  if (rt->Rotation() != rotation) rt->SetRotation(rotation);
  Vector3 lossy = rt->LossyScale();
  if (std::fabs(lossy.x - worldScale) > 1e-6f * std::max(1.0f, worldScale)) {
    Vector3 local = rt->LocalScale();
    // The parents' scale is part of the lossy scale, so the local one is changed in proportion:
    // 0.5 where 2 is wanted means four times the local scale. A zero scale can't be multiplied up
    // and is set outright.
    float factor = lossy.x != 0 ? worldScale / lossy.x : worldScale;
    rt->SetLocalScale(lossy.x != 0 ? local * factor : Vector3(worldScale, worldScale, worldScale));
  }
}

namespace {
// The root canvases in the order the scenes hold them, found again only when the object tree changed.
struct RootCanvases {
  std::vector<Canvas*> roots;
  uint64_t tree = 0;
  const Engine* engine = nullptr;
};
RootCanvases& Roots() { return EngineState<RootCanvases>(); }
}  // namespace

void Canvas::ForceUpdateCanvases() {
  if (!Engine::Exists()) return;
  Engine& e = Engine::Current();
  RootCanvases& cache = Roots();
  // The engine is compared too, since another engine could have the same tree version.
  if (cache.engine != &e || cache.tree != e.TreeVersion()) {
    cache.roots.clear();
    for (Canvas* c : FindObjectsOfType<Canvas>())
      if (c->IsRootCanvas()) cache.roots.push_back(c);
    cache.engine = &e;
    cache.tree = e.TreeVersion();
  }
  int order = 0;
  const bool layouts = LayoutRebuilder::ActiveLayouts() > 0;
  // All canvases get their size before any layout below them is rebuilt, as layouts depend on it.
  for (Canvas* c : cache.roots) {
    c->m_renderOrder = order++;
    c->UpdateLayout();
  }
  if (!layouts) return;
  // Layout groups and fitters below a canvas take their places now too, not only at the next late update;
  // only canvases holding a layout that something changed are laid out again.
  LayoutRebuilder::CheckForChanges();
  const LayoutRebuilder::Marked marked = LayoutRebuilder::TakeMarked();
  for (Canvas* c : cache.roots)
    if (RectTransform* rt = c->GetRectTransform(); rt && marked.Holds(*rt)) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void Canvas::Awake() {
  // UpdateLayout does nothing without a RectTransform, so one is added if the object lacks it.
  if (!GetRectTransform()) Object().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UpdateLayout(); }
void Canvas::LateUpdate() { UpdateLayout(); }

}  // namespace engine
