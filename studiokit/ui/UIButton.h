#pragma once
// A button that can bounce ("TriggerBounce") at intervals to draw the child's attention, and plays a click
// sound. The bounce starts hintStartDelay seconds after the button starts (when hintEnabled is set) and
// repeats every hintRate seconds, skipping beats while the button is switched off; a click stops it until
// StartHintAnimation or SetInteractable(true).
//
// The safari's button always clicks with BUTTON_CLICK; the music game's plays its audioClip unless NONE.

#include "engine/ui/controls/Button.h"
#include "studiokit/audio/AudioTable.h"

namespace Tessant::StudioKit {

class UIButtonBase : public engine::Button {
 public:
  bool hintEnabled = false;
  float hintStartDelay = 0.0f;
  float hintRate = 4.0f;

  void Start() override;
  // A counted click: the button's listeners, then the click sound, then the bouncing stops.
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void StartHintAnimation();
  void PlayHintAnimation();
  void StopHintAnimation();
  bool HintScheduled() const;
  void SetInteractable(bool able);

 protected:
  virtual void PlayClickSound() = 0;
  static void PlaySound(AudioClipId clip);

 private:
  engine::InvokeId m_hint = 0;
};

namespace Safari {
class UIButton : public UIButtonBase {
 public:
  // Starts or stops the bouncing when the flag changes.
  void SetHintEnabled(bool enabled);

 protected:
  void PlayClickSound() override { PlaySound(Safari::BUTTON_CLICK); }
};
}  // namespace Safari

namespace Music {
class UIButton : public UIButtonBase {
 public:
  AudioClipId audioClip = Music::BUTTON_CLICK;

 protected:
  void PlayClickSound() override {
    if (audioClip != Music::NONE) PlaySound(audioClip);
  }
};
}  // namespace Music

}  // namespace Tessant::StudioKit
