#include "engine/ui/controls/BackKey.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

namespace {
// The frame whose back key a button took; forgotten when no back key is left (a new engine's frames count
// from the start again).
int64_t g_pressedFrame = -1;
}  // namespace

std::vector<BackKey*>& BackKey::Shown() {
  static std::vector<BackKey*> shown;
  return shown;
}

void BackKey::OnEnable() { Shown().push_back(this); }

void BackKey::OnDisable() {
  auto& shown = Shown();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
  if (shown.empty()) g_pressedFrame = -1;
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

int BackKey::Layer() const {
  auto* canvas = Object().GetComponentInParent<Canvas>();
  return canvas ? canvas->EffectiveSortingOrder() : 0;
}

void BackKey::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape) || g_pressedFrame == Time::FrameCount()) return;
  // Every back key of the frame picks the same one; the last shown of the highest layer wins ties.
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
  if (chosen != this) return;
  g_pressedFrame = Time::FrameCount();
  GetComponent<Button>()->Press();
}

}  // namespace engine
