#pragma once
// The avatar gallery's screen: a horizontal list of avatar tiles over a background that turns with the
// list, the child's star balance and a purchase panel for locked avatars. It changes nothing itself: taps
// dispatch actions to the user store, whose refresh events move the screen.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "services/avatargallery/AvatarGalleryModelRenderer.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class Camera;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace vta {
class UserStore;
}

namespace vta::AvatarGallery {

class AvatarGalleryMainRenderer : public Flux::FluxBaseRenderer {
 public:
  static constexpr float SnapSeconds = 1.0f;
  static constexpr const char* PurchaseReason = "Purchased Avatar {0}";
  static constexpr const char* PriceInfoKey = "AVATAR_PRICE_INFO";
  static constexpr const char* MissingStarsKey = "AVATAR_MISSING_STARS";

  AvatarGalleryModelRendererDict m_ModelRenderers;
  engine::Ref<engine::RectTransform> m_UIContainer;
  engine::Ref<engine::Text> m_UserStars;
  engine::Ref<engine::Text> m_AvatarCostStars;
  // What the price means for the child: the offer, or how many stars are still missing.
  engine::Ref<engine::Text> m_AvatarCostInfo;
  engine::Ref<engine::ScrollRect> m_ScrollRect;
  engine::Ref<engine::Animator> m_PurchaseAnimator;
  engine::Ref<engine::Button> m_PurchaseBtn;
  engine::Ref<engine::Button> m_Blocker;
  engine::Ref<engine::Button> m_CloseBtn;
  engine::Ref<engine::Transform> m_BGContainer;
  engine::Ref<engine::AudioSource> m_AudioSource;
  std::shared_ptr<engine::AudioClip> m_SelectClip;
  std::shared_ptr<engine::AudioClip> m_PurchaseClip;
  std::shared_ptr<engine::AudioClip> m_NoStarsClip;
  int m_SelectedAvatar = 0;
  int m_SelectedAvatarCost = 0;
  engine::Rect m_ScreenRect;
  engine::Ref<engine::Camera> m_Camera;
  bool m_Unregistered = false;
  float AvatarScrollSpeed = 1.0f;  // no effect

  static int s_PanelOn();
  static int s_State();
  static int s_Selected();
  static int s_Normal();

  void Start() override;
  void OnDestroy() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  // Bound to the buy button.
  void OnAvatarPurchase();
  // Closes the purchase panel (a tap outside it).
  void Hide();
  void RotateBackground(engine::Vector2 position);
  void UpdateAvatarVisibility(engine::Vector2 position);

 private:
  engine::Routine StartRoutine();
  void ShowStars();
  void Play(const std::shared_ptr<engine::AudioClip>& clip);
  bool OnScreen(const AvatarGalleryModelRenderer& tile) const;

  bool m_Registered = false;
  bool m_Shaking = false;
};

}  // namespace vta::AvatarGallery
