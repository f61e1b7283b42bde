#pragma once
// The panel of a tapped surprise: Play starts the AR game of an owned surprise; Unlock buys the island's
// bubble surprise with stars (through the server for a registered parent, on the device for the guest).

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace vta {

class SurpriseInfo;

class SLSurprisePanel : public engine::Component {
 public:
  static constexpr const char* UnlockReason = "Unlocked Surprise With Stars";
  static constexpr const char* NetworkMessage = "ERROR_MESSAGE_NETWORK_NOT_AVAILABLE";
  static constexpr const char* NoCameraMessage = "NO_CAMERA_AUTHORIZED";
  // The panel hides this long before the store hears that it closed.
  static constexpr float HideDelay = 1.0f;

  // Set in the scene.
  engine::Ref<engine::SceneObject> m_StartTextObject;
  engine::Ref<engine::Button> m_PlayButton;
  engine::Ref<engine::Button> m_UnlockButton;
  engine::Ref<engine::Button> m_Blocker;
  engine::Ref<engine::Text> m_StarText;
  engine::Ref<engine::Animator> m_PanelAnimator;
  engine::Ref<engine::Animator> m_StarAnimator;
  engine::Color m_SpendColor{0.9f, 0.2f, 0.2f, 1};
  engine::Color m_EarnColor{0.2f, 0.7f, 0.2f, 1};

  void Show(const SurpriseInfo& surprise);
  void BeginSurprisePurchase();
  void FinishSurprisePurchase(bool success);

  void Start() override;

  bool PurchaseInProgress() const { return m_PurchaseInProgress; }
  const std::shared_ptr<SurpriseInfo>& Surprise() const { return m_SurpriseInfo; }

 private:
  void Play();
  void Hide();
  void ShakePrice();
  engine::Routine Purchase();
  engine::Routine InternalHide(bool justUnlocked);

  std::shared_ptr<SurpriseInfo> m_SurpriseInfo;
  bool m_PurchaseInProgress = false;
  engine::Vector3 m_PricePlace;
  bool m_PricePlaced = false;
};

}  // namespace vta
