/*
 * Turns taps into dispatched actions and store events into changes of the widgets. A tap handler
 * plays its sound, checks whatever condition applies and sends an action; the visible result
 * mostly comes back later through Refresh, which reads the store's state. The top bar connects its
 * buttons when the store reports ready and disconnects them when the content closes. The lock
 * panel is different: it reads the unlock record straight after dispatching, so it needs that
 * action to be handled before the dispatch returns.
 */
#include "painting/magicpaintings/MPControls.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace VTMagicPaintings {

using Flux::As;
using Flux::Is;

namespace {

// Existence is tested first so that Instance() is not called when no store is there, as during
// teardown. Callers must be ready for null.
MPStore* LiveStore() { return MPStore::InstanceExists() ? MPStore::Instance() : nullptr; }

// Builds the action from copies of the arguments and hands it over as a shared pointer, so it may
// outlive the calling handler.
template <class A, class... Args>
void Send(Args... args) {
  MPDispatcher::Instance().Dispatch(std::make_shared<A>(args...));
}

// False without a store too, so a handler that passes this check had a live store at that moment.
bool Allowed() {
  MPStore* store = LiveStore();
  return store && store->CanExecuteActions;
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->Object().SetActive(shown);
}

}  // namespace

// ---- top bar --------------------------------------------------------------------------------------

void MPTopLayerRenderer::Start() {
  FluxStoreRenderer::Start();
  // The max keeps a height of 0 from dividing by zero. 2400 by 1080 gives 2.22 and the large
  // cells, 1920 by 1080 gives 1.78 and the middle ones; 1024 by 768 gives 1.33, which leaves the
  // layout as the scene set it.
  const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(std::max(1, engine::Screen::Height()));
  engine::Vector2 cell, spacing;
  if (aspect > 1.8f) {
    cell = {160, 160};
    spacing = {30, 30};
  } else if (aspect > 1.35f) {
    cell = {140, 140};
    spacing = {20, 20};
  } else {
    return;
  }
  for (auto* group : {_LeftGroup.Get(), _RightGroup.Get()}) {
    if (!group) continue;
    group->cellSize = cell;
    group->spacing = spacing;
  }
}

// Slides from wherever the container is now, so a hide reversed halfway does not jump. The earlier
// tween is killed first, or two would write the same position.
void MPTopLayerRenderer::MoveContainerTo(float y) {
  auto* container = _TopRightButtonsContainer.Get();
  if (!container) return;
  m_MoveTween.Kill();
  // The tween captures a Ref, not the raw pointer, so its steps do nothing once the container is
  // destroyed.
  engine::Ref<engine::RectTransform> ref = container;
  m_MoveTween = engine::Tween::Value(container->AnchoredPosition().y, y, 0.5f, [ref](float value) {
    if (auto* c = ref.Get()) c->SetAnchoredPosition({c->AnchoredPosition().x, value});
  });
}

// The flag changes at once, not when the slide ends, so that Refresh compares against the intended
// state and does not start the same slide twice.
void MPTopLayerRenderer::HideDrawingButtons() {
  _AreDrawingButtonsHidden = true;
  MoveContainerTo(200);
}

void MPTopLayerRenderer::ShowDrawingButtons() {
  _AreDrawingButtonsHidden = false;
  MoveContainerTo(_AnchorPosY);
}

// One event matches at most one branch, and every path with a store ends by recomputing which
// buttons respond.
void MPTopLayerRenderer::Refresh(Flux::EventPtr event) {
  MPStore* store = LiveStore();
  if (!store) return;
  if (Is<MPStoreReady>(event)) {
    for (auto* button : {&_NewSheetButton, &_RubberButton, &_ColorPickerButton, &_3DButton, &_CloseBtn}) SetShown(*button, true);
    // The button on show is the tool the child can switch to, so starting with the brush shows the
    // bucket.
    const bool brushFirst = store->Settings->DefaultPaintTool == MPTool::Brush;
    SetShown(_BucketButton, brushFirst);
    SetShown(_BrushButton, !brushFirst);
    const std::pair<engine::Ref<engine::Button>*, void (MPTopLayerRenderer::*)()> handlers[] = {
        {&_NewSheetButton, &MPTopLayerRenderer::OnNewSheetClicked}, {&_RubberButton, &MPTopLayerRenderer::OnRubberClicked},
        {&_BucketButton, &MPTopLayerRenderer::OnBucketClicked},     {&_BrushButton, &MPTopLayerRenderer::OnBrushClicked},
        {&_ColorPickerButton, &MPTopLayerRenderer::OnColorPickerClicked}, {&_3DButton, &MPTopLayerRenderer::On3DClicked},
        {&_PlayButton, &MPTopLayerRenderer::OnPlayClicked},         {&_NextButton, &MPTopLayerRenderer::OnNextClicked},
        {&_PrevButton, &MPTopLayerRenderer::OnPreviousClicked},     {&_CloseBtn, &MPTopLayerRenderer::OnCloseClicked},
    };
    // The listener outlives the local table, so the member pointer is copied into it.
    for (const auto& [button, handler] : handlers)
      if (auto* b = button->Get()) b->onClick.AddListener([this, handler = handler] { (this->*handler)(); });
    if (_ColorPickerImage) _ColorPickerImage->color = store->CurrentColor;
    // The resting height has to be read before the first slide moves the container, because
    // ShowDrawingButtons returns to this value.
    if (_TopRightButtonsContainer) _AnchorPosY = _TopRightButtonsContainer->AnchoredPosition().y;
  } else if (Is<MPColorPicked>(event)) {
    if (_ColorPickerImage) _ColorPickerImage->color = store->CurrentColor;
  } else if (Is<MPDrawingLoaded>(event)) {
    const auto& page = store->CurrentDrawing;
    // A page costing 5 stars whose name is not in the record hides the buttons; a page costing 0
    // never does.
    const bool locked = page && page->StarsCost > 0 && !store->PersistentData.IsDrawingUnlocked(page->Name);
    if (locked && !_AreDrawingButtonsHidden) {
      HideDrawingButtons();
    } else if (!locked && _AreDrawingButtonsHidden) {
      ShowDrawingButtons();
    }
    SetShown(_3DButton, page && page->ModelInfo3D != nullptr);
  } else if (Is<MPUnlockDrawing>(event)) {
    if (_AreDrawingButtonsHidden) ShowDrawingButtons();
  } else if (auto changed = As<MPUIStateChanged>(event)) {
    if (store->CurrentUIState == MPUIState::Model3D) {
      // Only the root is switched off, so this component can still bring it back.
      if (auto* root = _TopSectionRoot.Get()) root->SetActive(false);
    } else if (store->CurrentUIState == MPUIState::Main && changed->Previous == MPUIState::Model3D) {
      // Closing the pencil box also leads to Main, but the root was not hidden then; only the
      // return from 3D needs the delayed showing.
      StartCoroutine(ShowButtons(3));
    }
  } else if (Is<MPCloseContent>(event)) {
    // From here on taps on the bar have no handler, so nothing more is dispatched while the
    // content closes.
    ClearAllActions();
  } else if (Is<MPLoadedEmptySheet>(event)) {
    // An empty sheet has no animal to dress and is drawn with the brush only: the bucket goes, and
    // the tool is set to match the buttons.
    SetShown(_3DButton, false);
    SetShown(_BucketButton, false);
    SetShown(_BrushButton, true);
    Send<MPSelectTool>(MPTool::Brush);
  }
  UpdateInteractivity();
}

// During a replay everything but close is disabled, so the replay cannot be disturbed but the
// child can still leave. Outside it, the history buttons also need a step or recording to act on.
void MPTopLayerRenderer::UpdateInteractivity() {
  MPStore* store = LiveStore();
  if (!store) return;
  const bool idle = !store->IsReplaying;
  auto set = [](const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
  };
  set(_NextButton, store->CanRedoStep() && idle);
  set(_PrevButton, store->CanUndoStep() && idle);
  set(_PlayButton, store->CanPlay() && idle);
  for (auto* button : {&_NewSheetButton, &_RubberButton, &_BucketButton, &_BrushButton, &_ColorPickerButton, &_3DButton})
    set(*button, idle);
  set(_CloseBtn, true);
}

engine::Routine MPTopLayerRenderer::ShowButtons(float delay) {
  co_yield engine::WaitForSeconds{delay};
  // The root is fetched after the wait, since it may have been destroyed in those seconds.
  if (auto* root = _TopSectionRoot.Get()) root->SetActive(true);
}

void MPTopLayerRenderer::ClearAllActions() {
  for (auto* button : {&_NewSheetButton, &_RubberButton, &_BucketButton, &_BrushButton, &_ColorPickerButton, &_PlayButton,
                       &_NextButton, &_PrevButton, &_3DButton, &_CloseBtn})
    if (auto* b = button->Get()) b->onClick.RemoveAllListeners();
}

void MPTopLayerRenderer::OnNewSheetClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  if (Allowed()) Send<MPLoadNewSheet>();
}

void MPTopLayerRenderer::OnRubberClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  if (Allowed()) Send<MPSelectRubber>();
}

void MPTopLayerRenderer::OnBucketClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  // Leaving before the buttons are swapped keeps them in line with the tool when the action is
  // refused.
  if (!Allowed()) return;
  Send<MPSelectTool>(MPTool::Bucket);
  SetShown(_BucketButton, false);
  SetShown(_BrushButton, true);
}

void MPTopLayerRenderer::OnBrushClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  if (!Allowed()) return;
  Send<MPSelectTool>(MPTool::Brush);
  MPStore* store = LiveStore();
  // On a free drawing the brush button stays and the bucket remains hidden, as set when the empty
  // sheet was loaded.
  if (store && store->CurrentDrawing && store->CurrentDrawing->IsFreeDrawing) return;
  SetShown(_BrushButton, false);
  SetShown(_BucketButton, true);
}

void MPTopLayerRenderer::OnColorPickerClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  if (Allowed()) Send<MPShowPencilSet>();
}

void MPTopLayerRenderer::OnARClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.OpenARService) return;
  // The callback captures nothing and asks for the host again, so it does not depend on this bar
  // still existing when the host calls it.
  host.OpenARService([] {
    auto& h = VTExternal::VTExternalInterface::Instance();
    if (h.OpenScene) h.OpenScene(SceneName, nullptr, false);
  });
}

void MPTopLayerRenderer::On3DClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  MPStore* store = LiveStore();
  // A page still to be paid for does not open in 3D, and returning here also keeps the camera and
  // page animations from starting.
  if (!store || !store->CurrentDrawing || store->CurrentDrawing->IsLocked()) return;
  Send<MPLoad3DModel>();
  for (auto* animator : {_CameraAnimator.Get(), _PageAAnimator.Get(), _PageBAnimator.Get()})
    if (animator) animator->SetTrigger("3D_View");
}

void MPTopLayerRenderer::OnPlayClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  // There is no Allowed() check as for the tools; the button is disabled by UpdateInteractivity
  // while nothing can be played or a replay runs.
  Send<MPReplayDrawing>(false, false);
}

void MPTopLayerRenderer::OnNextClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  Send<MPNextReplayStep>();
}

void MPTopLayerRenderer::OnPreviousClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  Send<MPPreviousReplayStep>();
}

void MPTopLayerRenderer::OnCloseClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  Send<MPCloseContent>();
}

// ---- pencil box -----------------------------------------------------------------------------------

void MPPencilSetRenderer::Start() {
  FluxStoreRenderer::Start();
  // The box knows nothing of this activity's actions; it reports a picked colour or a close
  // through these two callbacks.
  Setup(*this, [](engine::Color c) { Send<MPColorPicked>(c); }, [] { Send<MPClosePencilSet>(); });
}

void MPPencilSetRenderer::Refresh(Flux::EventPtr event) {
  MPStore* store = LiveStore();
  if (Is<MPUIStateChanged>(event) && store) {
    // The IsShown() tests keep the box from being opened or closed twice, as a picked colour and a
    // change to Main can both ask for it to close.
    if (store->CurrentUIState == MPUIState::ColorPencilSet && !IsShown()) {
      Show();
    } else if (store->CurrentUIState == MPUIState::Main && IsShown()) {
      Hide(*this);
    }
  } else if (Is<MPColorPicked>(event)) {
    if (IsShown()) Hide(*this);
  }
}

// ---- lock panel -----------------------------------------------------------------------------------

void MPDrawingLockRenderer::Start() {
  FluxStoreRenderer::Start();
  if (auto* panel = _BlockPanel.Get()) panel->SetActive(false);
}

// Having exactly the price is enough: 5 stars buy a page of 5, 4 do not. Without a store, a page
// or a star count from the host the answer is no, so nothing can be bought.
bool MPDrawingLockRenderer::CanChildAffordCurrentDrawing() const {
  MPStore* store = LiveStore();
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!store || !store->CurrentDrawing || !host.GetStars) return false;
  return host.GetStars() >= store->CurrentDrawing->StarsCost;
}

void MPDrawingLockRenderer::OnLockClicked() {
  if (!CanChildAffordCurrentDrawing()) {
    if (auto* animator = _StarAnimator.Get()) animator->SetTrigger("Locked");
    return;
  }
  // Not null here, because the affordability check has just succeeded with it.
  MPStore* store = LiveStore();
  // Holding the page itself keeps name and price those of the page tapped, even if the dispatch
  // changes the current one.
  auto page = store->CurrentDrawing;
  Send<MPUnlockDrawing>(page);
  // The stars pay for an unlock only once it is saved: one that could not be kept costs nothing.
  if (!store->PersistentData.IsDrawingUnlocked(page->Name)) {
    if (auto* animator = _StarAnimator.Get()) animator->SetTrigger("Locked");
    return;
  }
  if (auto* panel = _BlockPanel.Get()) panel->SetActive(true);
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.UseStars) host.UseStars(page->StarsCost, "Unlock drawing " + page->Name);
  StartCoroutine(CloseLock());
}

// Leaves the star animation one second before the lock disappears; the blocking panel stays up
// until then and goes last.
engine::Routine MPDrawingLockRenderer::CloseLock() {
  if (auto* animator = _StarAnimator.Get()) animator->SetTrigger("Unlocked");
  co_yield engine::WaitForSeconds{1.0f};
  if (auto* root = _Root.Get()) root->SetActive(false);
  if (auto* panel = _BlockPanel.Get()) panel->SetActive(false);
}

}  // namespace VTMagicPaintings
