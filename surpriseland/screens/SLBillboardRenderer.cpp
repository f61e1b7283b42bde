/*
 * Asks the surprise store for the island's promotion picture at the start and again when an event
 * announces one for the same island. The answer comes through callbacks: a picture goes into the
 * billboard's material and the root is shown, while a missing picture or a failure hides the root.
 */
#include "surpriseland/screens/SLBillboardRenderer.h"

#include "content/surprises/SurpriseStore.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Sprite.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLStore.h"

namespace vta {

void SLBillboardRenderer::Start() {
  SLStore::Instance()->RegisterObserver(this);
  m_Registered = true;
  UpdateBillboard();
}

void SLBillboardRenderer::OnDestroy() {
  // The store may be gone before this object is destroyed, so it is asked for only if it still
  // exists.
  if (m_Registered && SLStore::InstanceExists()) SLStore::Instance()->UnregisterObserver(this);
  m_Registered = false;
}

void SLBillboardRenderer::Refresh(Flux::EventPtr event) {
  if (auto ready = Flux::As<SLPromoImageReady>(event); ready && ready->IslandType == m_IslandType) UpdateBillboard();
}

void SLBillboardRenderer::UpdateBillboard() {
  engine::Ref<SLBillboardRenderer> self(this);
  SurpriseStore::Instance()->GetPromoImage(
      m_IslandType,
      [self](std::shared_ptr<engine::Sprite> picture) {
        // Covers an answer that arrives after the billboard was destroyed.
        if (!self) return;
        if (!picture) {
          if (self->m_Root) self->m_Root->SetActive(false);
          return;
        }
        if (self->m_BilboardRenderer)
          if (auto material = self->m_BilboardRenderer->GetMaterial()) material->SetTexture(TextureProperty, picture->GetTexture());
        if (self->m_Root) self->m_Root->SetActive(true);
      },
      [self] {
        if (self && self->m_Root) self->m_Root->SetActive(false);
      });
}

}  // namespace vta
