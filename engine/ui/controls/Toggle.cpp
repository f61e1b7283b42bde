/*
 * Keeps an on/off state that left clicks and submits flip, and lets a group hold its registered
 * toggles to one choice. State changes go through Set, which stores the new value first, then
 * consults the group, then fades the graphic and invokes the callback. The group turns the others
 * off by calling back into their Set, so toggle and group re-enter each other. The early return on
 * an unchanged value stops that recursion.
 */
#include "engine/ui/controls/Toggle.h"

#include <algorithm>

#include "engine/ui/events/EventData.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = m_group.Get()) old->UnregisterToggle(this);
  m_group = group;
  // Registration follows activity: an inactive toggle just remembers the group here, and OnEnable
  // registers it later.
  if (group && IsActive()) group->RegisterToggle(this);
  // Joining a group while on turns the group's others off.
  if (group && m_isOn && IsActive()) group->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool sendCallback) {
  if (m_isOn == on) return;
  m_isOn = on;
  ToggleGroup* group = m_group.Get();
  if (group && group->IsActiveAndEnabled() && IsActive()) {
    // The new value is already stored, so AnyTogglesOn does not count a toggle that is switching
    // off. If it was the last one on and the group forbids that, it goes back on, and with
    // callbacks requested listeners receive true.
    if (m_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
      m_isOn = true;
      group->NotifyToggleOn(this, sendCallback);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (sendCallback) onValueChanged.Invoke(m_isOn);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!m_isOn);
}

void Toggle::PlayEffect(bool instant) {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = m_group.Get()) g->RegisterToggle(this);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::OnDestroy() {
  if (ToggleGroup* g = m_group.Get()) g->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle) return;
  if (std::none_of(m_toggles.begin(), m_toggles.end(), [&](const Ref<Toggle>& t) { return t.Get() == toggle; }))
    m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Expired references are dropped in the same pass.
  std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Iterates over a copy, because callbacks run by SetIsOn may register or unregister toggles and
  // invalidate the iterators.
  auto toggles = m_toggles;
  for (auto& ref : toggles) {
    Toggle* t = ref.Get();
    if (!t || t == toggle) continue;
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& t : m_toggles)
    if (t && t->IsOn()) out.push_back(t.Get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, Set would turn the last remaining toggle straight back on.
  allowSwitchOff = true;
  auto toggles = m_toggles;
  for (auto& ref : toggles) {
    if (Toggle* t = ref.Get()) {
      if (sendCallback) t->SetIsOn(false);
      else t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  // Expired entries go first, so that front() below refers to a live toggle.
  std::erase_if(m_toggles, [](const Ref<Toggle>& t) { return !t; });
  if (!allowSwitchOff && !AnyTogglesOn() && !m_toggles.empty()) {
    m_toggles.front()->SetIsOn(true);
    NotifyToggleOn(m_toggles.front().Get());
  }
  auto on = ActiveToggles();
  if (on.size() > 1) {
    Toggle* first = on.front();
    for (Toggle* t : on)
      if (t != first) t->SetIsOn(false);
  }
}

}  // namespace engine
