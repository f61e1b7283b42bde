#pragma once
// The animated drawings' screen: the sound player, the picture of the finished drawing shown after each
// sheet load, the paper sheet that goes down while a finished drawing plays, the top bar with its reset
// and close buttons, and the animation-event relay.

#include <memory>

#include "engine/core/Ref.h"
#include "shapedrawing/animated/ADActions.h"
#include "shapedrawing/animated/ADStore.h"
#include "shapedrawing/physics/PDScreen.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class Image;
}  // namespace engine

namespace VTAnimatedDrawings {

using ADAnimationEventListener = VTPhysicsDrawings::PDAnimationEventListener;

class ADAudioPlayer : public ADStoreObserver {
 public:
  std::shared_ptr<engine::AudioClip> _Draw, _Transformation, _Explosion;
  engine::Ref<engine::AudioSource> _AudioSource, _AudioSourceLoop;

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  std::shared_ptr<engine::AudioClip> ClipOf(ADAudioType type) const;
};

// Shows the finished drawing's picture for ShowSeconds after every sheet load.
class ADTemplateRenderer : public ADStoreObserver {
 public:
  static constexpr const char* Hidden = "Hidden";
  static constexpr float ShowSeconds = 1.5f;
  engine::Ref<engine::Image> _Template;
  engine::Ref<engine::Animator> _Animator;

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  engine::Routine HideLater();
  engine::TaskHandle _hide;
};

class ADPaperSheetRenderer : public ADStoreObserver {
 public:
  static constexpr const char* SheetDown = "Sheet_down";
  static constexpr const char* ChangeDrawing = "Change_Drawing";
  engine::Ref<engine::Animator> _Animator;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
};

class ADTopLayerRenderer : public ADStoreObserver {
 public:
  engine::Ref<engine::Button> _ResetBtn, _CloseBtn;
  engine::Ref<engine::AudioSource> _TapAudioSource;

  void Start() override;
  void Refresh(Flux::EventPtr) override {}
  void OnResetClicked();
  // Resets, disposes the store and asks the host to close, handing back no game data.
  void OnCloseClicked();

 private:
  void PlayTap();
};

}  // namespace VTAnimatedDrawings
