#pragma once
// The physics drawings on a scripted host (ShapeDrawingFixture). The scene is the shipped one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "shapedrawing/engine/PDDrawingManager.h"
#include "shapedrawing/physics/PDActions.h"
#include "shapedrawing/physics/PDStore.h"
#include "shapedrawing/physics/PhysicsDrawingsScene.h"
#include "tests/support/ActionRecorder.h"
#include "tests/shapedrawing/ShapeDrawingFixture.h"

namespace vta::test {

class PhysicsDrawingsFixture : public ShapeDrawingFixture {
 protected:
  void SetUp() override {
    ShapeDrawingFixture::SetUp();
    VTPhysicsDrawings::RegisterShapeDrawingScenes(Eng().Scenes(), Eng().Templates());
    context.ContentSavePath = engine::Application::PersistentDataPath() + "/ContentManager/DrawingsPhysics/";
  }

  void TearDown() override {
    if (store && VTPhysicsDrawings::PDStore::InstanceExists()) store->UnregisterObserver(&log);
    store = nullptr;
    ShapeDrawingFixture::TearDown();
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

  template <class A, class... Args>
  void Dispatch(Args&&... args) {
    VTPhysicsDrawings::PDDispatcher::Instance().Dispatch(std::make_shared<A>(std::forward<Args>(args)...));
  }

  VTPhysicsDrawings::PDStore* store = nullptr;
  ActionRecorder log;
};

}  // namespace vta::test
