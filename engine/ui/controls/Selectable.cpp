/*
 * Turns pointer, selection and canvas group changes into one visual state for a control. The event
 * handlers only set flags and then call EvaluateAndTransition, which has CurrentSelectionState
 * pick the state and DoStateTransition show it. Changes in the canvas groups above raise no event
 * here, so Update looks for them by comparing a generation number. OnEnable and OnDisable bring
 * the flags and the look back in step without a fade.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  if (m_interactable == on) return;
  m_interactable = on;
  if (!on) {
    // A control that can't be used gives up the selection. The flag is already off by now, so any
    // state worked out during the deselection is Disabled.
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &Object())
      es->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(Object()); }

// The order of the tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted. Pressed holds until release even if the pointer slides off, unlike IsPressed, which
// also needs the pointer inside.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (m_pointerDown) return SelectionState::Pressed;
  if (m_hasSelection) return SelectionState::Selected;
  if (m_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::Current();
  // A selection change already under way must finish first, so a request made from inside one is
  // dropped.
  if (!es || es->AlreadySelecting()) return;
  es->SetSelectedGameObject(&Object());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable()) {
    EventSystem* es = EventSystem::Current();
    if (es && !es->AlreadySelecting()) es->SetSelectedGameObject(&Object(), &eventData);
  }
  // Set even when the control isn't interactable, so if it becomes so while the button is held it
  // shows Pressed.
  m_pointerDown = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  m_pointerDown = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_pointerInside = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_pointerInside = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
  m_hasSelection = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  m_hasSelection = false;
  EvaluateAndTransition(false);
}

void Selectable::Awake() {
  // A graphic that was assigned by hand wins over the one on this object.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // The object may have been selected while this component was off, when OnDisable had cleared the
  // flag.
  if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &Object())
    m_hasSelection = true;
  // Stored together, so the next Update doesn't repeat the work for a change already taken in.
  m_lastAllowed = CanvasGroup::AllowsInteraction(Object());
  m_groupGeneration = CanvasGroup::InteractionGeneration();
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  // A release or exit may not arrive while the control is off; flags left set would show a false
  // press or hover when it comes back.
  m_pointerInside = m_pointerDown = m_hasSelection = false;
  // Called directly because EvaluateAndTransition does nothing for an inactive control.
  DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() {
  // A canvas group above may have changed; looked at again only when some group or the tree did.
  const uint64_t generation = CanvasGroup::InteractionGeneration();
  if (generation == m_groupGeneration) return;
  m_groupGeneration = generation;
  bool allowed = CanvasGroup::AllowsInteraction(Object());
  // The generation also moves for groups that have nothing to do with this control, so the look is
  // redone only if the answer for this object differs.
  if (allowed != m_lastAllowed) {
    m_lastAllowed = allowed;
    EvaluateAndTransition(true);
  }
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!IsActive()) return;
  DoStateTransition(CurrentSelectionState(), instant);
}

// Shows a state in the way `transition` selects. Only ColorTint uses `instant`; a sprite swap
// takes effect at once and an animation's timing is left to its controller. A missing graphic,
// image or animator makes the call do nothing.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* g = targetGraphic.Get();
  switch (transition) {
    case Transition::ColorTint: {
      if (!g) return;
      Color c = colors.normalColor;
      switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
      }
      g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
      return;
    }
    case Transition::SpriteSwap: {
      auto* image = dynamic_cast<Image*>(g);
      if (!image) return;
      std::shared_ptr<Sprite> s;
      switch (state) {
        // Normal leaves the pointer null, which removes the override; a state with no sprite
        // assigned does the same.
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: s = spriteState.highlightedSprite; break;
        case SelectionState::Pressed: s = spriteState.pressedSprite; break;
        case SelectionState::Selected: s = spriteState.selectedSprite; break;
        case SelectionState::Disabled: s = spriteState.disabledSprite; break;
      }
      image->overrideSprite = s;
      return;
    }
    case Transition::Animation: {
      auto* animator = GetComponent<Animator>();
      if (!animator || !animator->IsActiveAndEnabled() || !animator->Controller()) return;
      const AnimationTriggers& t = animationTriggers;
      const std::string* trigger = &t.normalTrigger;
      switch (state) {
        case SelectionState::Normal: trigger = &t.normalTrigger; break;
        case SelectionState::Highlighted: trigger = &t.highlightedTrigger; break;
        case SelectionState::Pressed: trigger = &t.pressedTrigger; break;
        case SelectionState::Selected: trigger = &t.selectedTrigger; break;
        case SelectionState::Disabled: trigger = &t.disabledTrigger; break;
      }
      // Only the newest state's trigger stays set.
      for (const std::string* name : {&t.normalTrigger, &t.highlightedTrigger, &t.pressedTrigger, &t.selectedTrigger,
                                      &t.disabledTrigger})
        if (!name->empty() && animator->HasParameter(*name)) animator->ResetTrigger(*name);
      // A controller needn't define all five triggers: empty names and unknown parameters are
      // skipped.
      if (!trigger->empty() && animator->HasParameter(*trigger)) animator->SetTrigger(*trigger);
      return;
    }
    case Transition::None:
      return;
  }
}

}  // namespace engine
