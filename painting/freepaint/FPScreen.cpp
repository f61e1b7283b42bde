/*
 * Turns store events into what the Free paint screen shows, and button presses into actions. A
 * press goes through Send to the dispatcher, the store changes its state and emits an event, and
 * each renderer's Refresh picks its part by the event's type. FPStoreReady wires the top bar while
 * its groups stay hidden; FPCameraAnimFinished then reveals them and starts the painter.
 */
#include "painting/freepaint/FPScreen.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "painting/freepaint/FPPaintingRenderer.h"

namespace VTFreePaint {

using Flux::Is;

namespace {
// The store while it lives; never makes one.
FPStore* LiveStore() { return FPStore::InstanceExists() ? FPStore::Instance() : nullptr; }

// The action is built without arguments, so FPReplayDrawing goes out with both flags false.
template <class A>
void Send() {
  FPDispatcher::Instance().Dispatch(std::make_shared<A>());
}
}  // namespace

// ---- canvas ----

void FPCanvasRenderer::InitializePainter() {
  if (auto* painter = _PaintingRenderer.Get()) painter->Initialize(_BrushPaintAudio.Get());
}

void FPCanvasRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (Is<FPCameraAnimFinished>(refreshEvent)) {
    if (_DrawingContainer) _DrawingContainer->SetActive(true);
    InitializePainter();
  } else if (Is<FPNewSheet>(refreshEvent)) {
    if (auto* animator = _CanvasAnimator.Get()) animator->SetTrigger("Erase");
    StartCoroutine(ResetTask());
  } else if (Is<FPSavePaint>(refreshEvent)) {
    auto* painter = _PaintingRenderer.Get();
    // The message appears only when SavePaint reports success.
    if (painter && painter->SavePaint()) StartCoroutine(VTPaintEngine::SavedMessageTask(_SavedMessage));
  } else if (auto replay = Flux::As<FPReplayDrawing>(refreshEvent)) {
    if (auto* painter = _PaintingRenderer.Get()) painter->ReplayDrawing(replay->Instant, replay->Clear);
  }
}

// Takes the drawing container away for two seconds after a new sheet, then brings it back and
// initialises the painter again.
engine::Routine FPCanvasRenderer::ResetTask() {
  if (_DrawingContainer) _DrawingContainer->SetActive(false);
  co_yield engine::WaitForSeconds{2.0f};
  if (_DrawingContainer) _DrawingContainer->SetActive(true);
  InitializePainter();
}

// ---- top bar ----

void FPTopLayerRenderer::Start() {
  FluxStoreRenderer::Start();
  if (auto* close = _CloseBtn.Get())
    close->onClick.AddListener([this] {
      VTPaintEngine::PlayTap(_TapAudioSource.Get());
      Send<FPCloseContent>();
    });
  VTPaintEngine::WidenButtonCells({_LeftGroup.Get(), _MiddleGroup.Get(), _RightGroup.Get()});
}

void FPTopLayerRenderer::SetGroupsActive(bool active) {
  for (auto& group : {_LeftContainer, _MiddleContainer, _RightContainer})
    if (group) group->SetActive(active);
}

// Plays the tap before dispatching; a missing button is skipped.
void FPTopLayerRenderer::Wire(engine::Button* button, std::function<void()> dispatch) {
  if (!button) return;
  button->onClick.AddListener([this, dispatch] {
    VTPaintEngine::PlayTap(_TapAudioSource.Get());
    dispatch();
  });
}

void FPTopLayerRenderer::Refresh(Flux::EventPtr refreshEvent) {
  FPStore* store = LiveStore();
  if (Is<FPStoreReady>(refreshEvent)) {
    SetGroupsActive(false);
    // Unlike the groups, the close button is there during the intro, so the activity can be left
    // early.
    if (_CloseBtn) _CloseBtn->Object().SetActive(true);
    // Listeners add up, so a second FPStoreReady without this flag would make one press send its
    // action twice.
    if (!m_Wired) {
      m_Wired = true;
      Wire(_NewSheetButton.Get(), [] { Send<FPNewSheet>(); });
      Wire(_ColorPickerButton.Get(), [] { Send<FPShowPencilSet>(); });
      Wire(_PencilButton.Get(), [] { Send<FPPencilSelected>(); });
      Wire(_RubberButton.Get(), [] { Send<FPRubberSelected>(); });
      Wire(_PlayButton.Get(), [] { Send<FPReplayDrawing>(); });
      Wire(_NextButton.Get(), [] { Send<FPNextReplayStep>(); });
      Wire(_PrevButton.Get(), [] { Send<FPPreviousReplayStep>(); });
    }
    if (_ColorPickerImage && store) _ColorPickerImage->color = store->CurrentColor;
  } else if (Is<FPColorPicked>(refreshEvent)) {
    // The store sets CurrentColor before it emits the event, so this is already the new colour.
    if (_ColorPickerImage && store) _ColorPickerImage->color = store->CurrentColor;
  } else if (Is<FPCameraAnimFinished>(refreshEvent)) {
    SetGroupsActive(true);
  } else if (Is<FPUIStateChanged>(refreshEvent)) {
    if (_ColorPickerButton) _ColorPickerButton->Object().SetActive(true);
  }
  // Runs whichever branch was taken, even none, so the buttons also follow events not named above.
  UpdateInteractivity();
}

// During a replay all seven buttons set here are off; otherwise next, previous and play also
// depend on the history. The close button is not among them and stays usable.
void FPTopLayerRenderer::UpdateInteractivity() {
  FPStore* store = LiveStore();
  if (!store) return;
  const bool idle = !store->IsReplaying;
  auto set = [](const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
  };
  set(_NextButton, store->CanRedoStep() && idle);
  set(_PrevButton, store->CanUndoStep() && idle);
  set(_PlayButton, store->CanPlay() && idle);
  for (auto* button : {&_NewSheetButton, &_PencilButton, &_ColorPickerButton, &_RubberButton}) set(*button, idle);
}

// ---- pencil box ----

void FPPencilSetRenderer::Start() {
  FluxStoreRenderer::Start();
  // Passes itself as owner, which puts the audio source on this object.
  Setup<FPDispatcher, FPColorPicked, FPClosePencilSet>(*this);
}

void FPPencilSetRenderer::Refresh(Flux::EventPtr refreshEvent) {
  FPStore* store = LiveStore();
  // The IsShown checks keep a repeated state event from starting a second opening or closing.
  if (Is<FPUIStateChanged>(refreshEvent) && store) {
    if (store->CurrentUIState == FPUIState::ColorPencilSet && !IsShown()) {
      Show();
    } else if (store->CurrentUIState == FPUIState::Main && IsShown()) {
      Hide(*this);
    }
  } else if (Is<FPColorPicked>(refreshEvent)) {
    // A picked colour returns the store to Main without an FPUIStateChanged, so the box has to be
    // closed here.
    if (IsShown()) Hide(*this);
  }
}

}  // namespace VTFreePaint
