/*
 * Turns taps, presses and drags into injected touches, ticking the engine after each change so
 * that it is handled in a frame of its own. Taps and drags are built from the press, move and
 * release steps, and paths are resolved to screen points first. The last point of each finger is
 * kept between calls, since a move starts from there.
 */
#include "tests/support/UiDriver.h"

#include <map>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerInputModule.h"

namespace vta::test {
namespace {
void Tick(float dt) { engine::Engine::Current().Tick(dt); }
// Where each finger was last put.
std::map<int, engine::Vector2> g_lastPoint;
}  // namespace

engine::EventSystem* EnsureEventSystem() { return engine::EventSystem::EnsureCurrent(); }

engine::Vector2 ScreenPointOf(const engine::SceneObject& object) {
  return engine::RectTransformUtility::ScreenCenterOf(object);
}

engine::Vector2 ScreenPointOf(const std::string& path) {
  engine::SceneObject* obj = engine::Find(path);
  if (!obj) throw std::runtime_error("No active object at " + path);
  return ScreenPointOf(*obj);
}

void PressAt(engine::Vector2 screenPoint, int fingerId, float dt) {
  // Made before the touch begins, so the tick below has an event system to receive it.
  EnsureEventSystem();
  engine::Input::BeginTouch(fingerId, screenPoint);
  g_lastPoint[fingerId] = screenPoint;
  Tick(dt);
}

void Press(const std::string& path, int fingerId, float dt) { PressAt(ScreenPointOf(path), fingerId, dt); }

void Release(int fingerId, float dt) {
  engine::Input::EndTouch(fingerId);
  Tick(dt);
}

void TapAt(engine::Vector2 screenPoint, int fingerId, float dt) {
  PressAt(screenPoint, fingerId, dt);
  Release(fingerId, dt);
}

void Tap(const std::string& path, int fingerId, float dt) { TapAt(ScreenPointOf(path), fingerId, dt); }

void MoveTo(engine::Vector2 to, int steps, int fingerId, float dt) {
  // With no steps the loop would send no move, yet the finger would be recorded at the target.
  if (steps < 1) steps = 1;
  engine::Vector2 from = g_lastPoint[fingerId];
  // From x 0 to 100 in 5 steps the touch goes to 20, 40, 60, 80 and 100; the last fraction is
  // exactly 1.
  for (int i = 1; i <= steps; ++i) {
    engine::Input::MoveTouch(fingerId, engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    Tick(dt);
  }
  g_lastPoint[fingerId] = to;
}

// Takes steps + 2 frames, 7 by default.
void Drag(engine::Vector2 from, engine::Vector2 to, int steps, int fingerId, float dt) {
  PressAt(from, fingerId, dt);
  MoveTo(to, steps, fingerId, dt);
  Release(fingerId, dt);
}

}  // namespace vta::test
