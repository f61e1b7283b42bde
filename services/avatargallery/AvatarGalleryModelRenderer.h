#pragma once
// One tile of the avatar gallery: the tile button, the 3D model rendered by its own camera into the tile,
// and the tile's animator (float "State" 1 unlocked / 0 locked; triggers "Selected" and "Normal"). Only a
// visible tile renders its model.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "services/accounts/AvatarModelType.h"

namespace engine {
class Animator;
class Button;
class Camera;
class RectTransform;
class Text;
}  // namespace engine

namespace vta::AvatarGallery {

class AvatarGalleryModelRenderer : public engine::Component {
 public:
  AvatarModelType m_AvatarID = AvatarModelType::Scuba;
  int m_StarCost = 0;
  engine::Ref<engine::Animator> m_3DAnimator;
  engine::Ref<engine::Animator> m_UIAnimator;
  engine::Ref<engine::Button> m_UIButton;
  engine::Ref<engine::RectTransform> m_UIContainer;
  engine::Ref<engine::SceneObject> m_ModelContainer;
  engine::Ref<engine::Camera> m_RTCamera;
  engine::Ref<engine::Text> m_StarCostText;
  // A lock on the tile while the child has not unlocked the avatar, so locked and free ones differ at a
  // glance.
  engine::Ref<engine::SceneObject> m_LockBadge;
  bool IsVisible = false;

  static int s_Selected();
  static int s_State();

  AvatarModelType AvatarID() const { return m_AvatarID; }
  engine::RectTransform* UIContainer() const { return m_UIContainer.Get(); }
  engine::Animator* UIAnimator() const { return m_UIAnimator.Get(); }
  engine::Animator* ModelAnimator() const { return m_3DAnimator.Get(); }

  void Start() override;
  // The lock follows the child's unlocked avatars (a purchase takes it off).
  void LateUpdate() override;
  void Show();
  void Hide();
  // Bound to the tile button: selects an unlocked avatar, offers a locked one for purchase.
  void AvatarButtonClicked();
};

class AvatarGalleryModelRendererDict : public VTDictionary<AvatarModelType, engine::Ref<AvatarGalleryModelRenderer>> {};

}  // namespace vta::AvatarGallery
