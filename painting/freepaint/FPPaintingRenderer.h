#pragma once
// The Free paint painter: the paint engine's painter over FPStore, stamping LineWidth-pixel stamps every
// 0.01 world units, with the paper texture under the saved picture.

#include <memory>

#include "painting/engine/PaintingRenderer.h"

namespace VTFreePaint {

class FPStore;
struct FPSettings;

class FPPaintingRenderer : public VTPaintEngine::PaintingRenderer {
 public:
  static constexpr float MaxDistBetweenPoints = 0.01f;

  // The paper under the canvas in the saved picture (editor field).
  std::shared_ptr<engine::Texture> m_PaperTexBg;

  void Initialize(engine::AudioSource* brush) { InitializePainter(brush); }

 protected:
  void BindStore() override;
  bool IgnoresPointer() const override;
  bool StoreIsReplaying() const override;
  bool StoreRubberSelected() const override;
  engine::Color StoreCurrentColor() const override;
  const std::vector<VTPaintEngine::RecordedStep>* RecordedSteps() const override;
  int CurrentStepLastIdx() const override;
  engine::Vector2 PaintCanvasSize() const override;
  std::shared_ptr<engine::Texture> BrushTexture() const override;
  float StampWidth() const override;
  float StampSpacing() const override { return MaxDistBetweenPoints; }
  void ReportStartedDrawing() override;
  void DispatchStartDrawing() override;
  void DispatchStopDrawing() override;
  void DispatchTexturePaint(const VTPaintEngine::RecordedStep& step) override;
  void DispatchStartedReplay() override;
  void DispatchEndedReplay() override;
  std::shared_ptr<engine::Texture> SaveBackground() override { return m_PaperTexBg; }
  bool OnPictureScaled(engine::Texture2D& picture) override;

 private:
  engine::Ref<FPStore> m_Store;
  std::shared_ptr<FPSettings> m_Settings;
};

}  // namespace VTFreePaint
