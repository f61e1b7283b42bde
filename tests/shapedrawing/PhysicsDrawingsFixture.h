#pragma once
// The physics drawings on a scripted host: a context the test sets, and records of analytics and closing.
// The scene is the shipped one.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/media/Camera.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "shapedrawing/engine/PDDrawingManager.h"
#include "shapedrawing/physics/PDActions.h"
#include "shapedrawing/physics/PDStore.h"
#include "shapedrawing/physics/PhysicsDrawingsScene.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {

class PhysicsDrawingsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    VTPhysicsDrawings::RegisterShapeDrawingScenes(Eng().Scenes(), Eng().Templates());
    context.ChildID = 12;
    context.ContentSavePath = engine::Application::PersistentDataPath() + "/ContentManager/DrawingsPhysics/";
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.GetAppContext = [this] { return context; };
    host.TrackAnalyticsEvent = [this](const std::string& category, const std::string& action,
                                      const std::string& label, std::optional<int> value) {
      analytics.push_back(category + "/" + action + "/" + label + (value ? "/" + std::to_string(*value) : ""));
    };
    host.CloseExternalApp = [this](const std::string& data) { closed.push_back(data); };
  }

  void TearDown() override {
    if (store && VTPhysicsDrawings::PDStore::InstanceExists()) store->UnregisterObserver(&log);
    store = nullptr;
    EngineFixture::TearDown();
  }

  // Loads the scene and runs its first frame; the log listens from the store's creation on.
  void Open() {
    Eng().SceneLoader().LoadScene(VTPhysicsDrawings::PhysicsDrawingsSceneName, engine::LoadSceneMode::Additive);
    for (int i = 0; i < 5 && !store; ++i) {
      TickFrames(1);
      if (VTPhysicsDrawings::PDStore::InstanceExists()) {
        store = VTPhysicsDrawings::PDStore::Instance();
        store->RegisterObserver(&log);
      }
    }
    ASSERT_TRUE(store);
    TickFrames(1);
  }
  // Runs the intro to its end, so the drawing manager takes strokes.
  void FinishIntro() { TickSeconds(1.2f); }

  VTPhysicsDrawings::PDDrawingManager& Manager() const { return *store->DrawingManager(); }

  // The drawing of that number under the shapes holder, or null.
  engine::SceneObject* Drawing(int i) const {
    engine::Transform* t = Manager().ShapesHolder->Find("Drawing" + std::to_string(i));
    return t ? &t->Object() : nullptr;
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

  template <class A, class... Args>
  void Dispatch(Args&&... args) {
    VTPhysicsDrawings::PDDispatcher::Instance().Dispatch(std::make_shared<A>(std::forward<Args>(args)...));
  }

  VTExternal::VTAppContextData context;
  std::vector<std::string> analytics;
  std::vector<std::string> closed;
  VTPhysicsDrawings::PDStore* store = nullptr;
  ActionRecorder log;
};

}  // namespace vta::test
