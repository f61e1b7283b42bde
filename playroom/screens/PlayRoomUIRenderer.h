#pragma once
// The play room's overlay: home (map), QR-scan, avatar-gallery, parental-dashboard and two arrow buttons,
// the child's avatar figure, and the onboarding click-tips of the QR and home buttons.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace vta {

class PlayRoomCameraNavigation;

class PlayRoomStore;

class PlayRoomUIRenderer : public Flux::FluxStoreRenderer<PlayRoomStore> {
 public:
  engine::Ref<engine::Canvas> _CanvasRoot;
  engine::Ref<engine::SceneObject> _ButtonsBlocker;
  engine::Ref<engine::SceneObject> _ButtonsContainer;
  engine::Ref<engine::Button> _LeftArrowButton, _RightArrowButton, _ParentalDashboardButton, _HomeButton, _QRButton,
      _AvatarButton;
  engine::Ref<PlayRoomCameraNavigation> _CameraNavigation;
  engine::Ref<engine::SceneObject> _AvatarContainer;
  // The bubbles' pastime, put away while the main menu is open over the room.
  engine::Ref<engine::SceneObject> _Bubbles;

  void OnHomeButtonClicked();
  void OnQRButtonClicked();
  void OnAvatarButtonClicked();
  void OnLeftArrowClicked();
  void OnRightArrowClicked();
  void OnParentalDashboardClicked();
  void LoadAvatar();
  engine::Routine ShowOnBoarding();

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
