/*
 * Places the pointing hand on the hint canvas and keeps it moving. Each of the gesture methods
 * converts its target to a canvas position, makes the hand visible and passes a coroutine to
 * StartLoop. There is a single loop handle and a single slide tween, so a new gesture replaces the
 * running one. Start caches the rectangles that the placement uses, so gestures should be
 * requested after it has run.
 */
#include "storygames/hints/OnBoardingControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/EngineState.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vta {
namespace {

struct ControlSlot {
  engine::Ref<OnBoardingControl> instance;
};

ControlSlot& S() { return engine::EngineState<ControlSlot>(); }

// Viewport coordinates run from 0 to 1 across the camera's view. Without a main camera the result
// is the middle, which puts the hand at the centre of the canvas.
engine::Vector2 ViewportOf(engine::Vector3 world) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return {0.5f, 0.5f};
  const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
  return {viewport.x, viewport.y};
}

}  // namespace

OnBoardingControl* OnBoardingControl::Instance() { return S().instance.Get(); }

// The control that awakes last becomes the instance.
void OnBoardingControl::Awake() { S().instance = this; }

void OnBoardingControl::OnDestroy() {
  // A control that has since been replaced must not clear its successor's entry. The null test
  // covers a reference that no longer resolves, which is dropped as well.
  if (S().instance.Get() == this || S().instance == nullptr) S().instance.Reset();
}

void OnBoardingControl::Start() {
  if (engine::SceneObject* hand = HandContainer.Get()) {
    m_handRect = dynamic_cast<engine::RectTransform*>(&hand->GetTransform());
    hand->GetTransform().SetLocalScale({0.45f, 0.45f, 0.45f});
  }
  if (engine::Canvas* canvas = OnBoardingCanvas.Get())
    m_canvasRect = dynamic_cast<engine::RectTransform*>(&canvas->GetTransform());
  // Leaves the hand hidden, so this also ends the display of a hint shown before Start.
  Show(false);
}

// Root is switched on before the animator is told and switched off after it, so that an animator
// sitting on Root receives the change while it is active.
void OnBoardingControl::Show(bool state) {
  if (state) {
    if (engine::SceneObject* root = Root.Get()) root->SetActive(true);
    if (engine::Animator* animator = RootAnimator.Get()) animator->SetBool(ANIM_HIDE_PARAM, false);
  } else {
    if (engine::Animator* animator = RootAnimator.Get()) animator->SetBool(ANIM_HIDE_PARAM, true);
    if (engine::SceneObject* root = Root.Get()) root->SetActive(false);
  }
  m_Showing = state;
}

engine::Vector2 OnBoardingControl::WorldToHandPosition(engine::Vector3 world) const {
  const engine::Vector2 v = ViewportOf(world);
  const engine::RectTransform* canvas = m_canvasRect.Get();
  if (!canvas && OnBoardingCanvas)
    canvas = dynamic_cast<const engine::RectTransform*>(&OnBoardingCanvas->GetTransform());
  if (!canvas) return {};
  const engine::Vector2 size = canvas->Size();
  const engine::Vector2 pivot = canvas->Pivot();
  // Turns the viewport point into an offset from the canvas pivot. On a 1920 x 1080 canvas with a
  // centred pivot, (0.75, 0.5) gives 1440 - 960 = 480 and 540 - 540 = 0.
  return {v.x * size.x - size.x * pivot.x, v.y * size.y - size.y * pivot.y};
}

engine::Vector2 OnBoardingControl::HandPosition() const {
  const engine::RectTransform* hand = m_handRect.Get();
  return hand ? hand->AnchoredPosition() : engine::Vector2{};
}

void OnBoardingControl::StartLoop(engine::Routine loop) {
  m_loop.Stop();
  // The slide runs apart from the coroutine, so stopping the loop alone would leave the hand
  // moving. The drag flag is cleared too, since a loop can be stopped between setting and clearing
  // it.
  m_dragTween.Kill();
  if (engine::Animator* animator = RootAnimator.Get()) animator->SetBool(ANIM_DRAG_PARAM, false);
  if (!IsActiveAndEnabled()) return;
  m_loop = StartCoroutine(std::move(loop));
}

void OnBoardingControl::Hide() {
  m_loop.Stop();
  m_dragTween.Kill();
  Show(false);
}

void OnBoardingControl::ShowDragBetweenWorldPositions(engine::Vector3 originalPos, engine::Vector3 targetPos) {
  // The ends are kept as world points and converted again in each round, so the hand follows a
  // camera or canvas that has changed meanwhile.
  m_dragStart = originalPos;
  m_dragEnd = targetPos;
  if (engine::RectTransform* hand = m_handRect.Get()) hand->SetAnchoredPosition(WorldToHandPosition(originalPos));
  Show(true);
  StartLoop(DragLoop());
}

void OnBoardingControl::ShowClickHoverWorldPosition(engine::Vector3 worldPoint) {
  if (engine::RectTransform* hand = m_handRect.Get()) hand->SetAnchoredPosition(WorldToHandPosition(worldPoint));
  Show(true);
  StartLoop(ClickLoop());
}

void OnBoardingControl::ShowClickHoverUiElement(engine::RectTransform* uiRect) {
  if (uiRect) {
    // The rectangle is in the element's own space, so its centre is found there first: x -50 and
    // width 100 give 0. With a null element the hand is shown where it last was.
    const engine::Rect r = uiRect->GetRect();
    const engine::Vector3 world = uiRect->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    const engine::Vector2 v = ViewportOf(world);
    const engine::RectTransform* canvas = m_canvasRect.Get();
    if (engine::RectTransform* hand = m_handRect.Get(); hand && canvas) {
      const engine::Vector2 size = canvas->Size();
      hand->SetAnchoredPosition({v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f});
    }
  }
  Show(true);
  StartLoop(ClickLoop());
}

// After one second of rest, each round takes three: one in the drag pose at the start, one sliding
// to the end, then a jump back and one at rest.
engine::Routine OnBoardingControl::DragLoop() {
  co_yield engine::WaitForSeconds{1.0f};
  for (;;) {
    if (engine::Animator* animator = RootAnimator.Get()) animator->SetBool(ANIM_DRAG_PARAM, true);
    co_yield engine::WaitForSeconds{1.0f};
    if (engine::RectTransform* hand = m_handRect.Get()) {
      const engine::Ref<engine::RectTransform> target(hand);
      m_dragTween = engine::Tween::To(
          [target] { return target ? target->AnchoredPosition() : engine::Vector2{}; },
          [target](engine::Vector2 p) {
            if (target) target->SetAnchoredPosition(p);
          },
          WorldToHandPosition(m_dragEnd), 1.0f);
      m_dragTween.SetLink(*hand);
    }
    // As long as the tween's 1.0 second. A shorter wait would put the hand back while the tween
    // was still pulling it.
    co_yield engine::WaitForSeconds{1.0f};
    if (engine::RectTransform* hand = m_handRect.Get()) hand->SetAnchoredPosition(WorldToHandPosition(m_dragStart));
    if (engine::Animator* animator = RootAnimator.Get()) animator->SetBool(ANIM_DRAG_PARAM, false);
    co_yield engine::WaitForSeconds{1.0f};
  }
}

// The trigger is set again every second; the hand's position was fixed before the loop began.
engine::Routine OnBoardingControl::ClickLoop() {
  for (;;) {
    if (engine::Animator* animator = RootAnimator.Get()) animator->SetTrigger(ANIM_CLICK_PARAM);
    co_yield engine::WaitForSeconds{1.0f};
  }
}

}  // namespace vta
