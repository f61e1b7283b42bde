#pragma once
// The 3D model mode of Magic paintings: the painted page on the page's 3D animal, which the child turns,
// zooms, taps and (for a talking animal) makes repeat its words; and the small camera components of the
// mode (pinch zoom of the field of view, the field of view held outside the drawing view).

#include <memory>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "painting/magicpaintings/MPStore.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Camera;
}  // namespace engine

namespace VTMagicPaintings {

class MPModel3DRenderer;
class MPTalkingModel;

class MPMagicDrawingModeRenderer : public Flux::FluxStoreRenderer<MPStore> {
 public:
  engine::Ref<engine::SceneObject> _Container3D;
  engine::Ref<engine::SceneObject> _ModelSpawnPivot;
  engine::Ref<engine::Button> _BackButton, _TalkButton, _RunButton, _JumpButton;
  engine::Ref<engine::Animator> _CameraAnimator;  // trigger "3D_View", bool "talking"
  engine::Ref<engine::Animator> _ActionButtonsAnimator;  // bool "Hidden"
  engine::Ref<engine::Animator> _ListeningPopupAnimator;  // bool "Popup_ON"
  engine::Ref<engine::Animator> _Close3DAnimalViewButtonAnimator;  // bool "Hidden"
  engine::Ref<engine::AudioSource> _BGAudioSource;
  // The stage's camera and the scene's: the stage's is the main view while the mode is shown.
  engine::Ref<engine::Camera> _AnimalCamera, _SceneCamera;
  float _BgMusicInitialVolume = 1;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  void ToggleAnimalTalkingMode();
  void StartTalking();
  void ActuallyStartTalking();
  void StopTalking();
  void Jump();
  void Run();
  void Talk();
  void Laugh();
  void OnBackClicked();

  // The animal now shown (its instance stays between visits), or null.
  MPModel3DRenderer* ModelRenderer() const { return _ModelRenderer.Get(); }
  MPTalkingModel* TalkingModel() const { return _CurrentTalkingModel.Get(); }
  const std::shared_ptr<MPModelInfo3D>& CurrentModelInfo() const { return _Current3DModelInfo; }

 private:
  engine::Routine ShowTask();
  engine::Routine HideTask();
  engine::Routine ToggleLater(float seconds);
  void SetHidden(const engine::Ref<engine::Animator>& animator, bool hidden);
  void SetPopup(bool shown);
  void SetMainView(bool stage);

  std::shared_ptr<MPModelInfo3D> _Current3DModelInfo;
  engine::Ref<engine::SceneObject> _ModelContainer;
  engine::Ref<MPModel3DRenderer> _ModelRenderer;
  engine::Ref<MPTalkingModel> _CurrentTalkingModel;
};

// Two fingers spreading lower the camera's field of view (zoom in), pinching raises it, within 5..20.
class MPCameraPinchZoom : public engine::Component {
 public:
  engine::Ref<engine::Camera> _Camera;
  float _Velocity = 2;
  void Update() override;
};

// Holds the camera's field of view at Fov, except while its animator plays the locked state.
class MPFovModifier : public engine::Component {
 public:
  float Fov = 15;
  std::string _LockedAnimation = "Drawing_view";
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Camera> _Camera;
  engine::Ref<engine::Animator> _Animator;
};

// Marks the camera animator's states that the 3D mode plays; it adds no behaviour.
class MPCameraAnimDisabler : public engine::StateMachineBehaviour {};

}  // namespace VTMagicPaintings
