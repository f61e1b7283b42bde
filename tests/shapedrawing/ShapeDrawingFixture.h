#pragma once
// A drawing activity on a scripted host (a context the test sets, records of analytics and closing) under a
// scripted finger: strokes through world points, pressed, moved a frame at a time (so the pointer body
// keeps up) and lifted, seen through the scene's main camera.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {

class ShapeDrawingFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    context.ChildID = 12;
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.GetAppContext = [this] { return context; };
    host.TrackAnalyticsEvent = [this](const std::string& category, const std::string& action,
                                      const std::string& label, std::optional<int> value) {
      analytics.push_back(category + "/" + action + "/" + label + (value ? "/" + std::to_string(*value) : ""));
    };
    host.CloseExternalApp = [this](const std::string& data) { closed.push_back(data); };
  }

  // The screen point of a world point seen by the scene's camera.
  static engine::Vector2 Screen(engine::Vector2 world) {
    const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Moves the mouse over the screen point and presses, one frame.
  void PressAt(engine::Vector2 world) {
    engine::Input::SetMousePosition(Screen(world));
    engine::Input::PressMouseButton(0);
    TickFrames(1);
  }
  void ReleaseMouse() {
    engine::Input::ReleaseMouseButton(0);
    TickFrames(1);
  }
  // A finger stroke through world points: pressed at the first, moved to each next one in steps of at
  // most `step` world units (a frame each, so the pointer body keeps up), lifted at the last.
  void Stroke(const std::vector<engine::Vector2>& points, float step = 0.05f, bool release = true) {
    PressAt(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
      const engine::Vector2 a = points[i - 1], b = points[i];
      const int steps = std::max(1, static_cast<int>(std::ceil(engine::Vector2::Distance(a, b) / step)));
      for (int k = 1; k <= steps; ++k) {
        engine::Input::SetMousePosition(Screen(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps))));
        TickFrames(1);
      }
    }
    TickFrames(3);
    if (release) ReleaseMouse();
  }

  VTExternal::VTAppContextData context;
  std::vector<std::string> analytics;
  std::vector<std::string> closed;
};

}  // namespace vta::test
