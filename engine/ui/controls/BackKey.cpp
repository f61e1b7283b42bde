#include "engine/ui/controls/BackKey.h"

#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

namespace {
// The running engine's back keys, in the order they were shown, and the frame whose key a button took.
struct BackKeys {
  std::vector<BackKey*> shown;
  int64_t pressedFrame = -1;
};
BackKeys& Keys() { return EngineState<BackKeys>(); }
}  // namespace

std::vector<BackKey*>& BackKey::Shown() { return Keys().shown; }

void BackKey::OnEnable() { Shown().push_back(this); }

void BackKey::OnDisable() {
  auto& shown = Shown();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

bool BackKey::CanTake() const {
  const Button* button = GetComponent<Button>();
  if (!button || !button->IsActive() || !button->IsInteractable()) return false;
  EventSystem* events = EventSystem::Current();
  SceneObject* top = events ? events->ObjectAt(RectTransformUtility::ScreenCenterOf(Object())) : nullptr;
  for (const Transform* t = top ? &top->GetTransform() : nullptr; t; t = t->Parent())
    if (&t->Object() == &Object()) return true;
  return false;
}

bool BackKey::Takes() {
  if (Keys().pressedFrame == Time::FrameCount()) return true;
  return Next() != nullptr;
}

int BackKey::Layer() const {
  auto* canvas = Object().GetComponentInParent<Canvas>();
  return canvas ? canvas->EffectiveSortingOrder() : 0;
}

const BackKey* BackKey::Next() {
  // The last shown of the highest layer wins ties.
  const BackKey* chosen = nullptr;
  int chosenLayer = 0;
  for (const BackKey* key : Shown()) {
    if (!key->CanTake()) continue;
    const int layer = key->Layer();
    if (!chosen || layer >= chosenLayer) {
      chosen = key;
      chosenLayer = layer;
    }
  }
  return chosen;
}

void BackKey::Update() {
  // Every back key of the frame picks the same one.
  if (!Input::GetKeyDown(KeyCode::Escape) || Keys().pressedFrame == Time::FrameCount() || Next() != this) return;
  Keys().pressedFrame = Time::FrameCount();
  GetComponent<Button>()->Press();
}

}  // namespace engine
