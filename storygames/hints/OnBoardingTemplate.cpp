/*
 * Assembles the hint hand in code and makes sure that one exists. The outer object carries the
 * canvas and the control, a child named Root carries the animator, and the hand's picture hangs
 * below that. EnsureOnBoardingControl returns the current control or creates one from the template
 * under the given parent.
 */
#include "storygames/hints/OnBoardingTemplate.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Theme/Theme.h"
#include "storygames/hints/OnBoardingControl.h"

namespace vta {

void BuildOnBoardingControl(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>();
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->sortingOrder = 100;
  auto* scaler = root.AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};

  engine::SceneObject* hintRoot = engine::SceneObject::Create("Root", &root.GetTransform());
  hintRoot->AddComponent<engine::RectTransform>()->Stretch();
  auto controller = std::make_shared<engine::AnimatorController>("OnBoardingHand");
  controller->AddParameter(OnBoardingControl::ANIM_DRAG_PARAM, engine::AnimatorControllerParameterType::Bool);
  controller->AddParameter(OnBoardingControl::ANIM_CLICK_PARAM, engine::AnimatorControllerParameterType::Trigger);
  // Starts as true, in line with a control that is not showing yet.
  controller->AddParameter(OnBoardingControl::ANIM_HIDE_PARAM, engine::AnimatorControllerParameterType::Bool, 1);
  controller->AddState("Idle", 1.0f);
  controller->SetDefaultState("Idle");
  // The animator sits on the child that Show switches on and off. The control itself stays on the
  // outer object, so hiding the hand does not deactivate the control.
  auto* animator = hintRoot->AddComponent<engine::Animator>(controller);

  engine::SceneObject* hand = engine::SceneObject::Create("Hand", &hintRoot->GetTransform());
  auto* handRect = hand->AddComponent<engine::RectTransform>();
  // Centre anchors match the offsets that WorldToHandPosition computes for a centred canvas pivot:
  // (0, 0) is the middle, and (-960, -540) the lower left corner at 1920 x 1080.
  handRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  handRect->SetSizeDelta({200, 200});
  // The fingertip that shows where to touch: the theme's disc in its warm highlight.
  auto* picture = hand->AddComponent<engine::Image>();
  picture->sprite = theme::DiscSprite();
  picture->color = theme::palette::Sun;
  // The hand lies over the very spot to be touched, so it must let touches through to the game.
  picture->raycastTarget = false;

  auto* control = root.AddComponent<OnBoardingControl>();
  // These references have to be set before the control's Start, which reads the canvas and the
  // hand; its Awake needs none of them.
  control->OnBoardingCanvas = canvas;
  control->RootAnimator = animator;
  control->Root = hintRoot;
  control->HandContainer = hand;
}

OnBoardingControl* EnsureOnBoardingControl(engine::SceneObject& parent) {
  // An existing control stays under its own parent, and `parent` is then ignored.
  if (OnBoardingControl* existing = OnBoardingControl::Instance()) return existing;
  engine::SceneObject* made = engine::Instantiate(kOnBoardingControlTemplate, &parent.GetTransform());
  return made ? made->GetComponent<OnBoardingControl>() : nullptr;
}

}  // namespace vta
