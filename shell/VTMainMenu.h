#pragma once
// The main menu overlay: the child's avatar and star count, the five island buttons (behind an islands
// panel showing each island's promotion picture), the play room, QR scanner, parental area and avatar
// gallery buttons, an optional branded-content shortcut and a close button. On its first showings it points
// at its buttons with the click tip. Every completed scene load hides it. A component singleton kept
// across scene loads, built from "Templates/VTMainMenu".

#include <functional>
#include <memory>
#include <string>

#include "appbase/dialogs/MainMenuOverlay.h"
#include "appbase/model/IslandType.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace vta {

class BrandedContentInfo;

// An island's button in the phone and the tablet layout.
class VTIslandButton {
 public:
  engine::Ref<engine::Button> m_ButtonPhone;
  engine::Ref<engine::Button> m_ButtonTablet;
  engine::Ref<engine::Button> CurrentButton;

  void Initialize(bool tabletLayout);
  void SetButton(std::function<void()> onClick);
};

// An island's promotion picture in the phone and the tablet layout.
class VTIslandLogoImage {
 public:
  engine::Ref<engine::Image> m_ImageTablet;
  engine::Ref<engine::Image> m_ImagePhone;
  engine::Ref<engine::SceneObject> m_ContainerTablet;
  engine::Ref<engine::SceneObject> m_ContainerPhone;
  engine::Ref<engine::Image> CurrentPlaceholder;
  engine::Ref<engine::SceneObject> CurrentContainer;

  void Initialize(bool tabletLayout);
  void SetImage(std::shared_ptr<engine::Sprite> promoImage);
};

using VTIslandButtonDict = VTDictionary<IslandType, VTIslandButton>;
using VTIslandLogoDict = VTDictionary<IslandType, VTIslandLogoImage>;

class VTMainMenu : public ComponentSingleton<VTMainMenu>, public MainMenuOverlay {
 public:
  static constexpr TemplateAttribute Template{"Templates/VTMainMenu"};
  static constexpr float kTipDelaySeconds = 1.5f;
  static constexpr float kHideDelaySeconds = 1.1f;
  static constexpr int kNoBrandedContent = -10000000;

  // Set in the template.
  engine::Ref<engine::Canvas> m_CanvasRoot;
  engine::Ref<engine::SceneObject> m_Blocker;
  engine::Ref<engine::SceneObject> m_PhoneIslandsMenu;
  engine::Ref<engine::SceneObject> m_TabletIslandsMenu;
  engine::Ref<engine::SceneObject> m_BrandedContentContainer;
  engine::Ref<engine::Button> m_QRButton, m_ParentalButton, m_CloseMainButton, m_IslandsButton, m_PlayRoomButton,
      m_BrandedButton, m_AvatarButton, m_CloseIslandsButton;
  engine::Ref<engine::Image> m_BrandedContentImage;
  VTIslandButtonDict m_IslandsButtons;
  VTIslandLogoDict m_IslandsLogos;
  engine::Ref<engine::Text> m_StarCounterText;
  // The current child's avatar as a badge: its colour and its name.
  engine::Ref<engine::Image> m_AvatarBadge;
  engine::Ref<engine::Text> m_AvatarName;
  engine::Ref<engine::SceneObject> m_AvatarContainer;
  engine::Ref<engine::Animator> m_MainMenuAnimator;
  engine::Ref<engine::Animator> m_IslandsMenuAnimator;

  // The menu is shown.
  bool Active = false;

  static int s_Hub();
  static int s_Window();
  // Screen width over height below VTConstants::TabletMaxRatio.
  static bool IsTabletLayout();

  void Show() override;
  void Hide() override;
  bool Shown() const override { return Active; }
  engine::Button* IslandsButton() const override;
  engine::Button* PlayRoomButton() const override { return m_PlayRoomButton.Get(); }

  int BrandedContentID() const { return m_BrandedContentID; }
  engine::SceneObject* AvatarClone() const { return m_AvatarClone.Get(); }

  void Start() override;
  // While shown, the star count follows the child's stars (a purchase or a parent's change meanwhile).
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RefreshStars();
  void LoadAvatar();
  void LoadBrandedContent(const BrandedContentInfo& info);
  void ShowOnboardingTip();
  // Runs a button's action with the blocker on; an action that throws switches the blocker off again.
  void WhileBlocked(const std::function<void()>& action);
  void OnIslandClicked(IslandType island);
  void OnIslandsClicked();
  void OnPlayRoomClicked();
  void OnBrandedClicked();
  void OnQRClicked();
  void OnParentalClicked();
  void OnAvatarClicked();
  void OnCloseClicked();
  // False, with the not-available message and the blocker off, when the button's module is not built.
  bool PresentOrTold(bool present, const char* what);
  bool ActiveContentIs(int contentType) const;

  std::string m_LoadedAvatar;  // the avatar template now shown (empty: none)
  engine::Ref<engine::SceneObject> m_AvatarClone;
  int m_BrandedContentID = kNoBrandedContent;
  int m_shownStars = -1;  // the count the star counter shows
  bool m_started = false;
  int m_showCount = 0;
  engine::Connection m_sceneLoaded;
};

}  // namespace vta
