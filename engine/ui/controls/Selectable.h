#pragma once
// The base of interactive controls: interactable (also through canvas groups), a visual state (normal,
// highlighted, pressed, selected, disabled) shown by tinting or swapping the sprite of the target graphic,
// and selection by the event system when pressed.

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

class Sprite;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap, Animation };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  SpriteState spriteState;
  AnimationTriggers animationTriggers;

  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool on);
  // Interactable, not stopped by a canvas group, and active.
  virtual bool IsInteractable() const;
  bool IsActive() const { return IsActiveAndEnabled(); }
  SelectionState CurrentSelectionState() const;
  bool IsPressed() const { return IsActive() && m_pointerDown && m_pointerInside; }
  // Makes this the event system's selected object.
  virtual void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  void EvaluateAndTransition(bool instant);
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  bool m_interactable = true;
  bool m_pointerInside = false;
  bool m_pointerDown = false;
  bool m_hasSelection = false;
  bool m_lastAllowed = true;
  uint64_t m_groupGeneration = 0;  // of CanvasGroup::InteractionGeneration when m_lastAllowed was found
};

}  // namespace engine
