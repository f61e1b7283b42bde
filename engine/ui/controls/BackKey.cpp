#include "engine/ui/controls/BackKey.h"

#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

namespace {
int64_t g_pressedFrame = -1;  // the frame whose back key a button took
}

void BackKey::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape) || g_pressedFrame == Time::FrameCount()) return;
  Button* button = GetComponent<Button>();
  if (!button || !button->IsActive() || !button->IsInteractable()) return;
  EventSystem* events = EventSystem::Current();
  SceneObject* top = events ? events->ObjectAt(RectTransformUtility::ScreenCenterOf(Object())) : nullptr;
  bool reached = false;
  for (const Transform* t = top ? &top->GetTransform() : nullptr; t && !reached; t = t->Parent())
    reached = &t->Object() == &Object();
  if (!reached) return;
  g_pressedFrame = Time::FrameCount();
  button->Press();
}

}  // namespace engine
