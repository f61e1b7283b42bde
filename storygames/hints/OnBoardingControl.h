#pragma once
// The pointing hand of the first-time hints: it drags from one place to another or taps one spot, in a
// loop, until a game hides it. One control at a time is Instance(); a game that finds none shows no hint.
// Its animator has the bool "Drag", the trigger "Click" and the bool "Hidden".

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Canvas;
class RectTransform;
}  // namespace engine

namespace vta {

class OnBoardingControl : public engine::Component {
 public:
  static constexpr const char* ANIM_DRAG_PARAM = "Drag";
  static constexpr const char* ANIM_CLICK_PARAM = "Click";
  static constexpr const char* ANIM_HIDE_PARAM = "Hidden";

  static OnBoardingControl* Instance();

  engine::Ref<engine::Canvas> OnBoardingCanvas;
  engine::Ref<engine::Animator> RootAnimator;
  engine::Ref<engine::SceneObject> Root;
  engine::Ref<engine::SceneObject> HandContainer;

  bool Showing() const { return m_Showing; }

  void ShowDragBetweenWorldPositions(engine::Vector3 originalPos, engine::Vector3 targetPos);
  void ShowClickHoverWorldPosition(engine::Vector3 worldPoint);
  void ShowClickHoverUiElement(engine::RectTransform* uiRect);
  // Stops the running loop (if any) and hides the hand.
  void Hide();
  void Show(bool state);

  // The hand's anchored position for a world point, through the main camera and the canvas rectangle.
  engine::Vector2 WorldToHandPosition(engine::Vector3 world) const;
  engine::Vector2 HandPosition() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StartLoop(engine::Routine loop);
  engine::Routine DragLoop();
  engine::Routine ClickLoop();

  bool m_Showing = false;
  engine::TaskHandle m_loop;
  engine::Tween m_dragTween;
  engine::Vector3 m_dragEnd;
  engine::Vector3 m_dragStart;
  engine::Ref<engine::RectTransform> m_handRect;
  engine::Ref<engine::RectTransform> m_canvasRect;
};

}  // namespace vta
