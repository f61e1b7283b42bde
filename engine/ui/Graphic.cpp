/*
 * Gives a drawable its colour, cross-fade, pointer test and default quad. Update advances the fade
 * in m_rendererColor, and DrawColor multiplies it with the graphic's colour and the groups' alpha,
 * so both the mesh and its key follow a running fade. Enabling or disabling marks the layouts that
 * may have measured the graphic.
 */
#include "engine/ui/Graphic.h"

#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

void Graphic::OnEnable() {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
void Graphic::OnDisable() {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

Canvas* Graphic::GetCanvas() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (auto* c = t->Object().GetComponent<Canvas>(); c && c->Enabled()) return c;
  return nullptr;
}

// Neither raycastTarget nor the rectangle is tested here, so true means only that the graphic is
// active and nothing on it or above it refuses the point.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!IsActiveAndEnabled()) return false;
  if (!CanvasGroup::AllowsRaycasts(Object())) return false;
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (auto& c : t->Object().Components()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get()))
        if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  }
  return true;
}

Color Graphic::DrawColor() const {
  Color c = color * m_rendererColor;
  c.a *= CanvasGroup::EffectiveAlpha(Object());
  return c;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  Color to = m_rendererColor;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  // Applied at once, which also keeps a zero duration out of the division in Update.
  if (duration <= 0) {
    SetRendererColor(to);
    return;
  }
  // Starting from the present renderer colour lets a new fade take over a running one without a
  // jump. Channels not asked for have equal ends and stay still.
  m_fade = Fade{true, m_rendererColor, to, duration, 0, ignoreTimeScale};
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::Update() {
  if (!m_fade.active) return;
  m_fade.elapsed += m_fade.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  float t = Mathf::Clamp01(m_fade.elapsed / m_fade.duration);
  m_rendererColor = Color::Lerp(m_fade.from, m_fade.to, t);
  if (t >= 1.0f) m_fade.active = false;
}

bool Graphic::AddMeshKey(MeshKey& key) const {
  // A plain graphic draws its rectangle in its draw colour; a class of its own may draw anything.
  if (typeid(*this) != typeid(Graphic)) return false;
  AddRectAndColor(key);
  return true;
}

void Graphic::AddRectAndColor(MeshKey& key) const {
  if (const RectTransform* rect = GetRectTransform()) {
    key.Put(rect->GetRect());
  } else {
    // Without a rectangle PopulateMesh draws nothing, so the key holds a marker byte in its place.
    key.Put(uint8_t{0});
  }
  key.Put(DrawColor());
}

void Graphic::PopulateMesh(VertexHelper& vh) const {
  if (const RectTransform* rect = GetRectTransform())
    GraphicMesh::AddQuad(vh, rect->GetRect(), Rect(0, 0, 1, 1), DrawColor());
}

}  // namespace engine
