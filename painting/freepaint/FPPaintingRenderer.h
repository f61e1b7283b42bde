#pragma once
// The Free paint painter: the paint engine's painter over FPStore, stamping LineWidth-pixel stamps every
// 0.01 world units, with the paper texture under the saved picture.

#include <memory>

#include "painting/engine/StorePaintingRenderer.h"
#include "painting/freepaint/FPStore.h"

namespace VTFreePaint {

class FPPaintingRenderer
    : public VTPaintEngine::StorePaintingRenderer<FPStore, FPDispatcher, FPStartDrawing, FPStopDrawing, FPTexturePaint,
                                                  FPStartedReplay, FPEndedReplay> {
 public:
  static constexpr float MaxDistBetweenPoints = 0.01f;

  // The paper under the canvas in the saved picture (editor field).
  std::shared_ptr<engine::Texture> m_PaperTexBg;

  void Initialize(engine::AudioSource* brush) { InitializePainter(brush); }

 protected:
  bool IgnoresPointer() const override;
  float StampWidth() const override;
  float StampSpacing() const override { return MaxDistBetweenPoints; }
  void ReportStartedDrawing() override;
  std::shared_ptr<engine::Texture> SaveBackground() override { return m_PaperTexBg; }
  bool OnPictureScaled(engine::Texture2D& picture) override;
};

}  // namespace VTFreePaint
