/*
 * Drives one gallery tile: it switches the button, camera and model on and off together and turns
 * a tap into an action. The gallery calls Show and Hide as the tile scrolls in and out, and
 * IsVisible records the last call so that it can skip repeats. The lock state is not stored here
 * but asked of the current child each time.
 */
#include "services/avatargallery/AvatarGalleryModelRenderer.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"

namespace vta::AvatarGallery {

namespace {
// Without a current child each avatar counts as locked, so a tap then leads to the purchase offer.
bool Unlocked(AvatarModelType id) {
  auto child = Child::Current();
  return child && child->AvatarUnlocked(static_cast<int>(id));
}
}  // namespace

int AvatarGalleryModelRenderer::s_Selected() {
  static const int hash = engine::Animator::StringToHash("Selected");
  return hash;
}

int AvatarGalleryModelRenderer::s_State() {
  static const int hash = engine::Animator::StringToHash("State");
  return hash;
}

void AvatarGalleryModelRenderer::Start() {
  engine::Ref<AvatarGalleryModelRenderer> self(this);
  if (m_UIButton) m_UIButton->onClick.AddListener([self] {
    if (self) self->AvatarButtonClicked();
  });
}

void AvatarGalleryModelRenderer::Show() {
  if (m_UIButton) m_UIButton->Object().SetActive(true);
  if (m_RTCamera) m_RTCamera->Object().SetActive(true);
  if (m_ModelContainer) m_ModelContainer->SetActive(true);
  if (m_UIAnimator) m_UIAnimator->SetFloat(s_State(), Unlocked(m_AvatarID) ? 1.0f : 0.0f);
  if (m_StarCostText) m_StarCostText->text = std::to_string(m_StarCost);
  IsVisible = true;
}

void AvatarGalleryModelRenderer::LateUpdate() {
  if (!m_LockBadge) return;
  const bool locked = !Unlocked(m_AvatarID);
  // This runs every frame, so the badge is switched only when its state really differs.
  if (m_LockBadge->ActiveSelf() != locked) m_LockBadge->SetActive(locked);
}

void AvatarGalleryModelRenderer::Hide() {
  if (m_UIButton) m_UIButton->Object().SetActive(false);
  if (m_RTCamera) m_RTCamera->Object().SetActive(false);
  if (m_ModelContainer) m_ModelContainer->SetActive(false);
  IsVisible = false;
}

void AvatarGalleryModelRenderer::AvatarButtonClicked() {
  // The actions carry the avatar as a plain int, the form in which the gallery compares it.
  const int id = static_cast<int>(m_AvatarID);
  if (Unlocked(m_AvatarID))
    VTDispatcher::Instance().Dispatch(std::make_shared<VTSelectAvatar>(id));
  else
    VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenAvatarPurchasePanel>(id, m_StarCost));
}

}  // namespace vta::AvatarGallery
