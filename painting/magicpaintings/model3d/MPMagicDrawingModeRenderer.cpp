/*
 * Shows and hides the 3D animal stage as the store's UI state changes, and turns button presses
 * into animations or a talking session. Refresh starts a delayed coroutine: ShowTask builds or
 * reuses the animal, then reveals the buttons or, for a talking animal, starts talking after a
 * further wait, while HideTask switches the stage off. StartTalking asks for the microphone before
 * ActuallyStartTalking wires the popup and mutes the music, and StopTalking reverses that. Two
 * camera components at the end set the field of view, one from a two-finger gesture, the other
 * from a fixed value.
 */
#include "painting/magicpaintings/model3d/MPMagicDrawingModeRenderer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"
#include "painting/magicpaintings/talking/MPTalkingModel.h"

namespace VTMagicPaintings {

namespace {

// Instance() is called only once InstanceExists() has said yes, so callers get null when there is
// no store and must check for it, above all after a coroutine's wait.
MPStore* LiveStore() { return MPStore::InstanceExists() ? MPStore::Instance() : nullptr; }

}  // namespace

void MPMagicDrawingModeRenderer::Start() {
  FluxStoreRenderer::Start();
  if (auto* container = _Container3D.Get()) container->SetActive(false);
  // Each entry pairs a button with the method it calls; the handler is copied into the listener
  // because this table ends with Start.
  const std::pair<engine::Ref<engine::Button>*, void (MPMagicDrawingModeRenderer::*)()> buttons[] = {
      {&_BackButton, &MPMagicDrawingModeRenderer::OnBackClicked},
      {&_TalkButton, &MPMagicDrawingModeRenderer::Talk},
      {&_RunButton, &MPMagicDrawingModeRenderer::Run},
      {&_JumpButton, &MPMagicDrawingModeRenderer::Jump},
  };
  for (const auto& [button, handler] : buttons)
    if (auto* b = button->Get()) b->onClick.AddListener([this, handler = handler] { (this->*handler)(); });
  // StopTalking restores this volume, so it has to be read before a talking session sets the music
  // to 0.
  if (auto* music = _BGAudioSource.Get()) _BgMusicInitialVolume = music->Volume();
  SetHidden(_Close3DAnimalViewButtonAnimator, true);
  SetHidden(_ActionButtonsAnimator, true);
}

void MPMagicDrawingModeRenderer::SetHidden(const engine::Ref<engine::Animator>& animator, bool hidden) {
  if (auto* a = animator.Get()) a->SetBool("Hidden", hidden);
}

void MPMagicDrawingModeRenderer::SetPopup(bool shown) {
  if (auto* a = _ListeningPopupAnimator.Get()) a->SetBool("Popup_ON", shown);
}

// Moves the MainCamera tag from one camera to the other. With either camera missing neither tag
// changes, so the tag is not taken from one without being given to the other.
void MPMagicDrawingModeRenderer::SetMainView(bool stage) {
  auto* animal = _AnimalCamera.Get();
  auto* scene = _SceneCamera.Get();
  if (!animal || !scene) return;
  animal->Object().SetTag(stage ? "MainCamera" : "Untagged");
  scene->Object().SetTag(stage ? "Untagged" : "MainCamera");
}

void MPMagicDrawingModeRenderer::Refresh(Flux::EventPtr refreshEvent) {
  MPStore* store = LiveStore();
  if (!store || !Flux::Is<MPUIStateChanged>(refreshEvent)) return;
  if (store->CurrentUIState == MPUIState::Model3D) {
    if (auto* container = _Container3D.Get()) container->SetActive(true);
    SetMainView(true);
    StartCoroutine(ShowTask());
  } else if (store->CurrentUIState == MPUIState::Main) {
    StartCoroutine(HideTask());
  }
}

engine::Routine MPMagicDrawingModeRenderer::ShowTask() {
  if (auto* camera = _CameraAnimator.Get()) camera->SetTrigger("3D_View");
  co_yield engine::WaitForSeconds{2.0f};
  // The store is looked up again because it may have gone during the wait.
  MPStore* store = LiveStore();
  if (!store) co_return;
  std::shared_ptr<MPModelInfo3D> info = store->CurrentDrawing ? store->CurrentDrawing->ModelInfo3D : nullptr;
  // An empty value makes Init fall back to the first UV set.
  const std::optional<int> uv =
      info && info->UseCustomUVChannel ? std::optional<int>(info->CustomUVChannel) : std::nullopt;
  // A different model replaces the old one: its template is unloaded and its instance destroyed
  // before the new template is loaded. Both references are cleared first, so a drawing with no
  // model, or a template that does not load, leaves no old animal referenced.
  if (info != _Current3DModelInfo) {
    if (_Current3DModelInfo) _Current3DModelInfo->UnloadTemplate();
    _Current3DModelInfo = info;
    if (auto* old = _ModelContainer.Get()) engine::Destroy(old);
    _ModelContainer = nullptr;
    _ModelRenderer = nullptr;
    if (info) info->LoadModelTemplate();
    if (info && info->Template) {
      engine::SceneObject* animal = engine::Instantiate(*info->Template, info->TemplateName);
      _ModelContainer = animal;
      _ModelRenderer = animal ? animal->GetComponent<MPModel3DRenderer>() : nullptr;
      if (auto* model = _ModelRenderer.Get()) {
        model->Init(_ModelSpawnPivot.Get(), store->CurrentModel3DTexture, uv);
        const float s = model->CreatorScale;
        model->GetTransform().SetLocalScale({s, s, s});
      }
    }
  } else if (auto* container = _ModelContainer.Get()) {
    // Same model as on the last visit: the instance and its scale are kept, and Init gives it the
    // current page texture and UV channel and recentres it.
    _ModelRenderer = container->GetComponent<MPModel3DRenderer>();
    if (auto* model = _ModelRenderer.Get()) model->Init(_ModelSpawnPivot.Get(), store->CurrentModel3DTexture, uv);
  }
  MPModel3DRenderer* model = _ModelRenderer.Get();
  _CurrentTalkingModel = model ? model->GetComponent<MPTalkingModel>() : nullptr;
  if (_CurrentTalkingModel) {
    // A talking animal gets no timed or shake animations. Its buttons are left to the talking
    // session, which shows them once the microphone is granted or refused.
    model->CanPerformAutomaticAnimation = false;
    StartCoroutine(ToggleLater(2.0f));
  } else {
    SetHidden(_ActionButtonsAnimator, false);
    SetHidden(_Close3DAnimalViewButtonAnimator, false);
  }
}

engine::Routine MPMagicDrawingModeRenderer::ToggleLater(float seconds) {
  co_yield engine::WaitForSeconds{seconds};
  ToggleAnimalTalkingMode();
}

engine::Routine MPMagicDrawingModeRenderer::HideTask() {
  // The stage stays active and its camera stays the main one for four seconds after the state
  // becomes Main.
  co_yield engine::WaitForSeconds{4.0f};
  // A new visit that began in the meantime keeps the container.
  if (MPStore* store = LiveStore(); store && store->CurrentUIState == MPUIState::Model3D) co_return;
  if (auto* container = _Container3D.Get()) container->SetActive(false);
  SetMainView(false);
}

// StopTalking runs whatever the state, so the music volume and sleep setting are restored even
// when no close event is sent. The event goes out only in Model3D, so a press after the state has
// changed dispatches nothing.
void MPMagicDrawingModeRenderer::OnBackClicked() {
  StopTalking();
  if (MPStore* store = LiveStore(); store && store->CurrentUIState == MPUIState::Model3D)
    MPDispatcher::Instance().Dispatch(std::make_shared<MPClose3DModel>());
}

void MPMagicDrawingModeRenderer::ToggleAnimalTalkingMode() {
  MPTalkingModel* talking = _CurrentTalkingModel.Get();
  if (talking && talking->IsTalking())
    StopTalking();
  else
    StartTalking();
}

void MPMagicDrawingModeRenderer::StartTalking() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The permission answer may come after this renderer is gone, so the callbacks hold a Ref and
  // test it instead of capturing this.
  engine::Ref<MPMagicDrawingModeRenderer> self = this;
  auto accepted = [self] {
    if (auto* mode = self.Get()) mode->ActuallyStartTalking();
  };
  // A host that sets no RequestPermission counts as having granted it, and the session starts
  // straight away.
  if (host.RequestPermission)
    host.RequestPermission(VTExternal::RequestPermissionType::Micro, accepted, [self] {
      // Without the microphone the animal does not talk; the child still gets the buttons and the way back.
      if (auto* mode = self.Get()) {
        mode->SetHidden(mode->_ActionButtonsAnimator, false);
        mode->SetHidden(mode->_Close3DAnimalViewButtonAnimator, false);
      }
    });
  else
    accepted();
}

// StopTalking undoes the camera, button, music and sleep settings made here, so a setting added to
// one method needs its counterpart in the other.
void MPMagicDrawingModeRenderer::ActuallyStartTalking() {
  if (auto* camera = _CameraAnimator.Get()) camera->SetBool("talking", true);
  SetHidden(_ActionButtonsAnimator, false);
  SetHidden(_Close3DAnimalViewButtonAnimator, false);
  if (auto* music = _BGAudioSource.Get()) music->SetVolume(0);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  MPTalkingModel* talking = _CurrentTalkingModel.Get();
  if (!talking) return;
  engine::Ref<MPMagicDrawingModeRenderer> self = this;
  // Builds a callback that shows or hides the listening popup: up when the animal starts listening
  // or the loop resumes, down when the animal speaks or the loop pauses. The callbacks are set
  // before StartTalkingLoop so that its first events already reach them.
  auto popup = [self](bool shown) {
    return [self, shown] {
      if (auto* mode = self.Get()) mode->SetPopup(shown);
    };
  };
  talking->OnAnimalStartedListening = popup(true);
  talking->OnAnimalStartedSpeaking = popup(false);
  talking->OnUserStartedSpeaking = [] {};
  talking->OnAnimalFinishedSpeaking = [] {};
  talking->OnTalkingLoopPaused = popup(false);
  talking->OnTalkingLoopResumed = popup(true);
  talking->StartTalkingLoop();
}

void MPMagicDrawingModeRenderer::StopTalking() {
  SetPopup(false);
  if (auto* camera = _CameraAnimator.Get()) camera->SetBool("talking", false);
  SetHidden(_ActionButtonsAnimator, true);
  SetHidden(_Close3DAnimalViewButtonAnimator, true);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
  if (auto* music = _BGAudioSource.Get()) music->SetVolume(_BgMusicInitialVolume);
  if (auto* talking = _CurrentTalkingModel.Get()) talking->StopTalkingLoop();
  if (auto* camera = _CameraAnimator.Get()) camera->SetTrigger("3D_View");
}

void MPMagicDrawingModeRenderer::Jump() {
  if (auto* model = _ModelRenderer.Get()) model->Jump();
}
void MPMagicDrawingModeRenderer::Run() {
  if (auto* model = _ModelRenderer.Get()) model->Run();
}
void MPMagicDrawingModeRenderer::Talk() {
  if (auto* model = _ModelRenderer.Get()) model->Talk();
}
void MPMagicDrawingModeRenderer::Laugh() {
  if (auto* model = _ModelRenderer.Get()) model->Laugh();
}

// ---- camera components ----------------------------------------------------------------------------

void MPCameraPinchZoom::Update() {
  engine::Camera* camera = _Camera.Get();
  if (!camera || engine::Input::TouchCount() != 2) return;
  const engine::Touch a = engine::Input::GetTouch(0);
  const engine::Touch b = engine::Input::GetTouch(1);
  // Subtracting each finger's delta gives its previous position. With distances of 200 then 250,
  // _Velocity 2 and a frame of 1/60 s, the change is -50 * 2 / 60, about -1.67, so a field of view
  // of 15 becomes about 13.33.
  const float previous = engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
  const float current = engine::Vector2::Distance(a.position, b.position);
  camera->fieldOfView =
      std::clamp(camera->fieldOfView + (previous - current) * _Velocity * engine::Time::DeltaTime(), 5.0f, 20.0f);
}

void MPFovModifier::Start() {
  _Camera = GetComponent<engine::Camera>();
  _Animator = GetComponent<engine::Animator>();
}

void MPFovModifier::Update() {
  engine::Camera* camera = _Camera.Get();
  if (!camera) return;
  // In the locked state nothing is written here. Otherwise Fov is written on every update,
  // replacing any value set elsewhere; without an animator that is always the case.
  if (auto* animator = _Animator.Get(); animator && animator->GetCurrentAnimatorStateInfo(0).IsName(_LockedAnimation)) return;
  camera->fieldOfView = Fov;
}

}  // namespace VTMagicPaintings
