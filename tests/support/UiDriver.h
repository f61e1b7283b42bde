#pragma once
// Driving the UI from a test: taps, presses and drags injected as touches, with the engine ticked so the
// event system sees them. Objects are named by their path ("Canvas/Panel/OkButton").

#include <string>

#include "engine/math/Math.h"

namespace engine {
class EventSystem;
class SceneObject;
}  // namespace engine

namespace vta::test {

inline constexpr float kUiFrame = 1.0f / 30.0f;

// The current event system; one with a standalone input module is made when there is none.
engine::EventSystem* EnsureEventSystem();
// The screen point at the centre of the object's rectangle (canvases fitted first). Throws
// std::runtime_error when the object is missing or is not a UI rectangle under a canvas.
engine::Vector2 ScreenPointOf(const std::string& path);
engine::Vector2 ScreenPointOf(const engine::SceneObject& object);

// Touch down and up over two frames at the object's centre / a screen point.
void Tap(const std::string& path, int fingerId = 0, float dt = kUiFrame);
void TapAt(engine::Vector2 screenPoint, int fingerId = 0, float dt = kUiFrame);
// Touch down (one frame) / up (one frame).
void PressAt(engine::Vector2 screenPoint, int fingerId = 0, float dt = kUiFrame);
void Press(const std::string& path, int fingerId = 0, float dt = kUiFrame);
void Release(int fingerId = 0, float dt = kUiFrame);
// Moves a held touch to `to` in `steps` frames.
void MoveTo(engine::Vector2 to, int steps = 1, int fingerId = 0, float dt = kUiFrame);
// Press at `from`, move to `to` in `steps` frames, release.
void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5, int fingerId = 0, float dt = kUiFrame);

}  // namespace vta::test
