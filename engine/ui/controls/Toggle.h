#pragma once
// An on/off control. A click flips it; in a group, turning one on turns the others off, and unless the
// group allows switching off, the one that is on cannot be turned off by a click.

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  enum class ToggleTransition { None, Fade };

  ToggleTransition toggleTransition = ToggleTransition::Fade;
  // Shown while on (faded in and out).
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool IsOn() const { return m_isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* Group() const { return m_group.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool sendCallback);
  void InternalToggle();
  void PlayEffect(bool instant);

  bool m_isOn = false;
  Ref<ToggleGroup> m_group;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Without switching off, one toggle stays on: the first, when none is.
  void EnsureValidState();

  void Start() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
