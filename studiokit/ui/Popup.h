#pragma once
// A panel with a close and a confirm button (either may be absent). Closing hides the popup and then
// tells; confirming only tells (the listener decides). The safari's Popup plays its show and hide sounds;
// the music game's UIPopup plays none.

#include "engine/core/Signal.h"
#include "engine/ui/controls/Button.h"
#include "studiokit/audio/AudioTable.h"
#include "studiokit/ui/UIObject.h"

namespace Tessant::StudioKit {

template <class Base>
class PopupOf : public Base {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> confirmButton;
  engine::Signal<> onCloseButtonPressed;
  engine::Signal<> onConfirmButtonPressed;

  // Subscribes the buttons once, however often it is called (a scene may set the buttons after the engine
  // woke the popup, and call it again).
  void Awake() override {
    if (m_subscribed || (!closeButton && !confirmButton)) return;
    m_subscribed = true;
    if (engine::Button* close = closeButton.Get()) close->onClick.AddListener([this] { OnCloseButtonPressed(); });
    if (engine::Button* confirm = confirmButton.Get())
      confirm->onClick.AddListener([this] { OnConfirmButtonPressed(); });
  }
  void OnCloseButtonPressed() {
    this->Hide();
    onCloseButtonPressed();
  }
  void OnConfirmButtonPressed() { onConfirmButtonPressed(); }
  using Base::Hide;
  using Base::Show;
  void Show() override { Base::Show(nullptr); }
  void Hide() override { Base::Hide(nullptr); }

 private:
  bool m_subscribed = false;
};

namespace Safari {
class Popup : public PopupOf<Safari::UIObject> {
 public:
  void Show() override {
    PopupOf::Show();
    PlaySFX(Safari::POPUP_SHOW);
  }
  void Hide() override {
    PopupOf::Hide();
    PlaySFX(Safari::POPUP_HIDE);
  }
};
}  // namespace Safari

namespace Music {
class UIPopup : public PopupOf<Music::UIObject> {};
}  // namespace Music

}  // namespace Tessant::StudioKit
