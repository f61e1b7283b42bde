#pragma once
// The animated drawings on a scripted host, on the shipped scene with its sheets (the host supplies no
// sheet templates unless a test gives LoadResource).

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "shapedrawing/animated/ADActions.h"
#include "shapedrawing/animated/ADEngine.h"
#include "shapedrawing/animated/ADSheets.h"
#include "shapedrawing/animated/ADStore.h"
#include "shapedrawing/animated/AnimatedDrawingsScene.h"
#include "tests/shapedrawing/ShapeDrawingFixture.h"
#include "tests/support/ActionRecorder.h"

namespace vta::test {

class AnimatedDrawingsFixture : public ShapeDrawingFixture {
 protected:
  void SetUp() override {
    ShapeDrawingFixture::SetUp();
    VTAnimatedDrawings::RegisterAnimatedDrawingsScenes(Eng().Scenes(), Eng().Templates());
    context.ContentSavePath = engine::Application::PersistentDataPath() + "/ContentManager/DrawingsAnimated/";
  }

  void TearDown() override {
    if (store && VTAnimatedDrawings::ADStore::InstanceExists()) store->UnregisterObserver(&log);
    store = nullptr;
    ShapeDrawingFixture::TearDown();
  }

  // Loads the scene and runs until the first sheet is loaded; the log listens from the store's creation.
  void Open() {
    Eng().SceneLoader().LoadScene(VTAnimatedDrawings::AnimatedDrawingsSceneName, engine::LoadSceneMode::Additive);
    for (int i = 0; i < 5 && !store; ++i) {
      TickFrames(1);
      if (VTAnimatedDrawings::ADStore::InstanceExists()) {
        store = VTAnimatedDrawings::ADStore::Instance();
        store->RegisterObserver(&log);
      }
    }
    ASSERT_TRUE(store);
    TickFrames(2);
  }

  VTAnimatedDrawings::ADSheetHolder& Holder() const { return *store->SheetHolder(); }
  VTAnimatedDrawings::ADDrawStepByStep* Sheet() const {
    return dynamic_cast<VTAnimatedDrawings::ADDrawStepByStep*>(Holder().CurrentSheet());
  }
  // Goes to the sheet of that index by the page arrows' rule.
  void GoTo(int index) {
    while (Holder().CurrentSheetIndex() != index) {
      Holder().Next();
      TickFrames(1);
    }
  }
  // A short stroke at height y, left to right.
  void Line(float y, float from = -2, float to = 2) { Stroke({{from, y}, {to, y}}); TickFrames(1); }

  template <class A, class... Args>
  void Dispatch(Args&&... args) {
    VTAnimatedDrawings::ADDispatcher::Instance().Dispatch(std::make_shared<A>(std::forward<Args>(args)...));
  }

  VTAnimatedDrawings::ADStore* store = nullptr;
  ActionRecorder log;
};

}  // namespace vta::test
