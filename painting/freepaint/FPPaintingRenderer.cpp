#include "painting/freepaint/FPPaintingRenderer.h"

#include "engine/media/Texture2D.h"
#include "painting/engine/PaintHost.h"
#include "painting/freepaint/FPStore.h"

namespace VTFreePaint {

void FPPaintingRenderer::BindStore() {
  m_Store = FPStore::Instance();
  m_Settings = m_Store ? m_Store->Settings : nullptr;
  if (!m_Settings) m_Settings = std::make_shared<FPSettings>();
}

bool FPPaintingRenderer::IgnoresPointer() const { return StoreIsReplaying(); }
bool FPPaintingRenderer::StoreIsReplaying() const { return m_Store && m_Store->IsReplaying; }
bool FPPaintingRenderer::StoreRubberSelected() const { return m_Store && m_Store->IsRubberSelected; }
engine::Color FPPaintingRenderer::StoreCurrentColor() const {
  return m_Store ? m_Store->CurrentColor : engine::Color(0, 0, 1, 1);
}

const std::vector<VTPaintEngine::RecordedStep>* FPPaintingRenderer::RecordedSteps() const {
  if (!m_Store) return nullptr;
  const auto* recording = m_Store->PaintRecorder();
  return recording ? &recording->Steps() : nullptr;
}

int FPPaintingRenderer::CurrentStepLastIdx() const { return m_Store ? m_Store->CurrentStepLastIdx() : -1; }
engine::Vector2 FPPaintingRenderer::PaintCanvasSize() const {
  return m_Settings ? m_Settings->PaintCanvasSize : engine::Vector2(1920, 1080);
}
std::shared_ptr<engine::Texture> FPPaintingRenderer::BrushTexture() const {
  return m_Settings ? m_Settings->BrushTexture : nullptr;
}
float FPPaintingRenderer::StampWidth() const { return m_Settings ? m_Settings->LineWidth : 30.0f; }

void FPPaintingRenderer::ReportStartedDrawing() {
  VTPaintEngine::TrackAnalyticsEvent(FPStore::AnalyticsCategory, "Started Drawing", "Free Paint", 0);
}

void FPPaintingRenderer::DispatchStartDrawing() { FPDispatcher::Instance().Dispatch(std::make_shared<FPStartDrawing>()); }
void FPPaintingRenderer::DispatchStopDrawing() { FPDispatcher::Instance().Dispatch(std::make_shared<FPStopDrawing>()); }
void FPPaintingRenderer::DispatchTexturePaint(const VTPaintEngine::RecordedStep& step) {
  FPDispatcher::Instance().Dispatch(std::make_shared<FPTexturePaint>(step));
}
void FPPaintingRenderer::DispatchStartedReplay() { FPDispatcher::Instance().Dispatch(std::make_shared<FPStartedReplay>()); }
void FPPaintingRenderer::DispatchEndedReplay() { FPDispatcher::Instance().Dispatch(std::make_shared<FPEndedReplay>()); }

bool FPPaintingRenderer::OnPictureScaled(engine::Texture2D& picture) {
  const std::vector<uint8_t> jpeg = picture.EncodeToJPG(VTPaintEngine::kPictureJpegQuality);
  return m_Store && m_Store->SaveDrawing(jpeg);
}

}  // namespace VTFreePaint
