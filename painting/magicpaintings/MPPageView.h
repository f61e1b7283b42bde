#pragma once
// The page view of Magic paintings: the page shown (an instance of its template with its painter), the
// paper-sheet animations of every page change and of the 3D mode, and the previous and next page buttons.
// The sheets' and the camera rig's motion lives in their animators; the code sets triggers and waits fixed
// times that the animations match.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "painting/magicpaintings/MPStore.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class MeshRenderer;
class RenderTexture;
class Text;
class Texture;
}  // namespace engine

namespace VTMagicPaintings {

class MPPaintingRenderer;

// On a capture camera: renders it once into a render texture of its own.
class MPCameraShot : public engine::Component {
 public:
  std::shared_ptr<engine::RenderTexture> _RenderTexture;
  // The camera's view, width x height (the texture keeps the size of the first call).
  std::shared_ptr<engine::Texture> TakeScreenshot(int width, int height);
};

// One animated paper sheet carrying a page's picture.
class MPPaperSheetRenderer : public engine::Component {
 public:
  // The sheet's surface, which shows the sheet's texture through its material.
  engine::Ref<engine::MeshRenderer> _SheetDeformer;
  engine::Ref<engine::Animator> _Animator;
  engine::Ref<engine::MeshRenderer> _MeshRenderer;
  engine::Ref<MPCameraShot> _CameraShot;

  engine::Routine Center();
  engine::Routine GoToRight();
  engine::Routine GoToLeft();
  void MoveLeft();
  void MoveRight();
  void MoveVertical(bool value);
  // Removes the sheet's picture; a given texture becomes its picture.
  void CaptureDrawingTexture(std::shared_ptr<engine::Texture> texture);
  // For the sheet's animation events.
  void CaptureCurrentDrawing();
  void ShowMeshRenderer();
  void HideMeshRenderer();
  std::shared_ptr<engine::Texture> SheetTexture() const;

 private:
  engine::Routine SetAndWait(const char* trigger);
};

class MPDrawingPageRenderer : public Flux::FluxStoreRenderer<MPStore> {
 public:
  engine::Ref<engine::AudioSource> _BrushPaintAudio, _BucketPaintAudio;
  engine::Ref<MPPaperSheetRenderer> _SheetRendererA, _SheetRendererB;
  engine::Ref<engine::AudioSource> _AudioSource;
  std::shared_ptr<engine::AudioClip> _PageMoveClip;
  std::vector<engine::Ref<engine::SceneObject>> _ObjectsToHideDuringTransition;
  engine::Ref<engine::SceneObject> _Environment;
  engine::Ref<engine::SceneObject> _DrawingContainer;
  engine::Ref<engine::Animator> _CameraParentAnimator, _CameraAnimator;
  engine::Ref<engine::Text> _SavedMessage;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnDestroy() override;

  engine::Routine DoPaperSheetAnimations(MPSheetNavigation navigation, bool freeDrawing);
  engine::Routine DoVerticalMovementUpAnimation();
  engine::Routine DoVerticalMovementDownAnimation();
  engine::Routine FadeTextColor();

  MPPaintingRenderer* CurrentPaintRenderer() const { return _CurrentPaintRenderer.Get(); }
  // The page instance under the drawing container, or null.
  engine::SceneObject* CurrentPage() const;

 private:
  void ShowPage();
  engine::Ref<MPPaintingRenderer> _CurrentPaintRenderer;
  bool _FirstDrawing = false;
};

// The previous and next page buttons.
class MPMiddleLayerRenderer : public Flux::FluxStoreRenderer<MPStore> {
 public:
  engine::Ref<engine::Button> _PreviousDrawingButton, _NextDrawingButton;
  engine::Ref<engine::AudioSource> _TapAudioSource;
  engine::Ref<engine::SceneObject> _MiddleLayerRoot;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnPreviousButtonClicked();
  void OnNextButtonClicked();
  engine::Routine ShowButtons(float delay);
};

}  // namespace VTMagicPaintings
