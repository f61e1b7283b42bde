#pragma once
// A painter over an activity's store: what every activity's painter reads from its store (replaying, the
// rubber, the colour, the recorded steps, the settings' canvas size and brush) and the five painter
// actions it sends on the activity's dispatcher (start and stop of a stroke, a painted step, start and
// end of a replay).
//
// The activity's painter still gives what is its own: when touches are ignored, its stamps, what lies
// under the saved picture and how the picture is kept.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "painting/engine/PaintingRenderer.h"

namespace VTPaintEngine {

template <class Store, class Dispatcher, class StartDrawing, class StopDrawing, class TexturePaint,
          class StartedReplay, class EndedReplay>
class StorePaintingRenderer : public PaintingRenderer {
 public:
  using Settings = typename decltype(Store::Settings)::element_type;

  engine::Ref<Store> m_Store;
  std::shared_ptr<Settings> m_Settings;

 protected:
  // The live store and its settings (fresh settings without a store).
  void BindStore() override {
    m_Store = Store::Instance();
    m_Settings = m_Store ? m_Store->Settings : nullptr;
    if (!m_Settings) m_Settings = std::make_shared<Settings>();
  }
  bool StoreIsReplaying() const override { return m_Store && m_Store->IsReplaying; }
  bool StoreRubberSelected() const override { return m_Store && m_Store->IsRubberSelected; }
  engine::Color StoreCurrentColor() const override {
    return m_Store ? m_Store->CurrentColor : engine::Color(0, 0, 1, 1);
  }
  const std::vector<RecordedStep>* RecordedSteps() const override {
    if (!m_Store) return nullptr;
    const auto* recording = m_Store->PaintRecorder();
    return recording ? &recording->Steps() : nullptr;
  }
  int CurrentStepLastIdx() const override { return m_Store ? m_Store->CurrentStepLastIdx() : -1; }
  engine::Vector2 PaintCanvasSize() const override {
    return m_Settings ? m_Settings->PaintCanvasSize : engine::Vector2(1920, 1080);
  }
  std::shared_ptr<engine::Texture> BrushTexture() const override {
    return m_Settings ? m_Settings->BrushTexture : nullptr;
  }

  void DispatchStartDrawing() override { Send<StartDrawing>(); }
  void DispatchStopDrawing() override { Send<StopDrawing>(); }
  void DispatchTexturePaint(const RecordedStep& step) override { Send<TexturePaint>(step); }
  void DispatchStartedReplay() override { Send<StartedReplay>(); }
  void DispatchEndedReplay() override { Send<EndedReplay>(); }

 private:
  template <class Action, class... Args>
  static void Send(const Args&... args) {
    Dispatcher::Instance().Dispatch(std::make_shared<Action>(args...));
  }
};

}  // namespace VTPaintEngine
