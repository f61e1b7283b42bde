#pragma once
// The 3D sticker pack that bursts open and reveals its sticker (the album screen, the song results and
// the daily scan each have one), and the pack-price button of the song results.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Image;
class Text;
}

namespace Tessant::Gnombles {

class StickerPack : public engine::Component, public engine::IPointerDownHandler {
 public:
  // The revealed sticker was tapped.
  engine::Signal<> onStickerSelected;
  // The pack has burst (the name is the system's own).
  engine::Signal<> onPackExplostion;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Button> stickerButton;
  engine::Ref<engine::Image> sticker;
  float packExplosionTime = 1.5f;
  engine::Ref<engine::AudioSource> audioTapButton;

  void Awake() override;
  void Start() override;
  // A press on the pack: "Explode", the reveal after packExplosionTime, the burst after as long again.
  // Every press starts the sequence anew.
  void OnPointerDown(engine::PointerEventData&) override { OnPackPressed(); }
  void OnPackPressed();

  void SetSticker(const std::string& sprite);
  engine::SceneObject* GetSticker() const;
  // Shows the sticker and lets it spring to full size.
  void UnlockSticker();
  void SelectSticker();

 private:
  engine::Routine Reveal();
  engine::TaskHandle m_reveal;
};

class StickerPackButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> starCost;
  engine::Ref<engine::Text> textCost;

  engine::Button* Button() const { return button.Get(); }
  // A price of 0 or less hides the star and the price; otherwise the price as a plain integer.
  void SetCost(int value);
};

}  // namespace Tessant::Gnombles
