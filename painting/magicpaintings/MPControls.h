/*
 * Each class follows the same loop: a handler sends an action, the store changes, and Refresh,
 * where the class needs one, brings its widgets into line. Widgets are held as Ref, which can turn
 * empty when the object is destroyed, so they are looked up again at each use. The bar keeps a
 * little state of its own for its sliding buttons; page, tool and colour stay in the store.
 */
#pragma once
// The controls of Magic paintings: the top bar with the page and tool buttons, the pencil box, and the lock
// panel through which the child pays stars for a priced page.

#include <functional>
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "painting/engine/ui/PaintScreen.h"
#include "painting/magicpaintings/MPStore.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GridLayoutGroup;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace VTMagicPaintings {

// Handlers are connected on MPStoreReady and removed by ClearAllActions on MPCloseContent.
class MPTopLayerRenderer : public Flux::FluxStoreRenderer<MPStore> {
 public:
  // The scene handed to the host to open once its AR service has called back.
  static constexpr const char* SceneName = "VT_MagicPaintingsScene";

  engine::Ref<engine::Button> _NewSheetButton, _RubberButton, _BucketButton, _BrushButton, _ColorPickerButton,
      _PlayButton, _NextButton, _PrevButton, _3DButton, _CloseBtn;
  engine::Ref<engine::Image> _ColorPickerImage;
  engine::Ref<engine::RectTransform> _TopRightButtonsContainer;
  engine::Ref<engine::AudioSource> _TapAudioSource;
  // All three receive the same "3D_View" trigger, so camera and pages move together.
  engine::Ref<engine::Animator> _CameraAnimator, _PageAAnimator, _PageBAnimator;
  engine::Ref<engine::SceneObject> _TopSectionRoot;
  engine::Ref<engine::GridLayoutGroup> _LeftGroup, _RightGroup;
  // Tells where the buttons are or are sliding to, so a page change moves them only when the lock
  // state differs.
  bool _AreDrawingButtonsHidden = false;
  // The container's resting height, valid from MPStoreReady on.
  float _AnchorPosY = 0;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  void OnNewSheetClicked();
  void OnRubberClicked();
  void OnBucketClicked();
  void OnBrushClicked();
  void OnColorPickerClicked();
  void OnARClicked();
  void On3DClicked();
  void OnPlayClicked();
  void OnNextClicked();
  void OnPreviousClicked();
  void OnCloseClicked();
  engine::Routine ShowButtons(float delay);
  void ClearAllActions();

 private:
  void HideDrawingButtons();
  void ShowDrawingButtons();
  void MoveContainerTo(float y);
  void UpdateInteractivity();
  // Kept so that a new slide can stop the one still running.
  engine::Tween m_MoveTween;
};

// Store events arrive through the first base, while the second does the showing and hiding.
class MPPencilSetRenderer : public Flux::FluxStoreRenderer<MPStore>, public VTPaintEngine::PencilSetRenderer {
 public:
  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
};

using MPPencil = VTPaintEngine::PaintPencil;

class MPDrawingLockRenderer : public Flux::FluxStoreRenderer<MPStore> {
 public:
  engine::Ref<engine::SceneObject> _Root;
  engine::Ref<engine::Animator> _StarAnimator;
  engine::Ref<engine::Button> _LockButton;
  // Up only from a successful unlock until CloseLock ends.
  engine::Ref<engine::SceneObject> _BlockPanel;

  void Start() override;
  // The lock panel draws nothing of the store.
  void Refresh(Flux::EventPtr) override {}
  bool CanChildAffordCurrentDrawing() const;
  void OnLockClicked();
  engine::Routine CloseLock();
};

}  // namespace VTMagicPaintings
