/*
 * Declares the three observers that make up the Free paint screen, each fed by FPStore's events
 * through Refresh. The references are public so that whoever builds the scene can fill them in;
 * they should be set before Start and the first events, since an empty one is skipped.
 */
#pragma once
// The Free paint screen around the painter: the canvas observer, the top bar, the pencil box, and the
// intro notifier every paint activity carries, sending this activity's action.

#include <memory>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "painting/engine/ui/PaintScreen.h"
#include "painting/freepaint/FPStore.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GridLayoutGroup;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace VTFreePaint {

class FPPaintingRenderer;

using FPIntroAnimNotifier = VTPaintEngine::IntroFinishedNotifier<FPDispatcher, FPCameraAnimFinished>;

// Shows the drawing container and has the painter start, save or replay as the store's events ask.
class FPCanvasRenderer : public Flux::FluxStoreRenderer<FPStore> {
 public:
  engine::Ref<FPPaintingRenderer> _PaintingRenderer;
  engine::Ref<engine::AudioSource> _BrushPaintAudio;
  engine::Ref<engine::SceneObject> _DrawingContainer;
  engine::Ref<engine::Animator> _CanvasAnimator;
  engine::Ref<engine::Text> _SavedMessage;

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  void InitializePainter();
  engine::Routine ResetTask();
};

// Wires its close button in Start, but the other buttons only when the store is ready.
class FPTopLayerRenderer : public Flux::FluxStoreRenderer<FPStore> {
 public:
  engine::Ref<engine::Button> _NewSheetButton, _ColorPickerButton, _PencilButton, _RubberButton, _PlayButton,
      _NextButton, _PrevButton, _CloseBtn;
  engine::Ref<engine::SceneObject> _LeftContainer, _MiddleContainer, _RightContainer;
  engine::Ref<engine::GridLayoutGroup> _LeftGroup, _MiddleGroup, _RightGroup;
  engine::Ref<engine::Image> _ColorPickerImage;
  engine::Ref<engine::AudioSource> _TapAudioSource;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  void SetGroupsActive(bool active);
  void Wire(engine::Button* button, std::function<void()> dispatch);
  void UpdateInteractivity();
  // Set at the first FPStoreReady and never cleared, so the buttons are wired once.
  bool m_Wired = false;
};

// One base brings the store's events and the coroutines, the other the box itself, which uses this
// object as its owner.
class FPPencilSetRenderer : public Flux::FluxStoreRenderer<FPStore>, public VTPaintEngine::PencilSetRenderer {
 public:
  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace VTFreePaint
