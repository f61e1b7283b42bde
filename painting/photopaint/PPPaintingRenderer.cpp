#include "painting/photopaint/PPPaintingRenderer.h"

#include "engine/media/Texture2D.h"
#include "painting/engine/PaintHost.h"
#include "painting/photopaint/PPStore.h"

namespace VTPhotographyPaint {

void PPPaintingRenderer::Initialize(engine::AudioSource* brush, std::shared_ptr<engine::Texture2D> backTex) {
  InitializePainter(brush);
  m_BackTexture = std::move(backTex);
}

void PPPaintingRenderer::Reset() {
  SetIsErase(false);
  ClearCanvas();
  m_Initialized = false;
}

std::shared_ptr<engine::Texture2D> PPPaintingRenderer::FlipTexture(const engine::Texture2D& input, bool vertical,
                                                                   bool horizontal) {
  const int w = input.Width(), h = input.Height();
  auto output = std::make_shared<engine::Texture2D>(w, h);
  const std::vector<engine::Color32> source = input.GetPixels32();
  std::vector<engine::Color32> flipped(source.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = horizontal ? w - 1 - x : x;
      const int sy = vertical ? h - 1 - y : y;
      flipped[static_cast<size_t>(x + y * w)] = source[static_cast<size_t>(sx + sy * w)];
    }
  output->SetPixels32(flipped);
  output->Apply();
  return output;
}

void PPPaintingRenderer::BindStore() {
  m_Store = PPStore::Instance();
  m_Settings = m_Store ? m_Store->Settings : nullptr;
  if (!m_Settings) m_Settings = std::make_shared<PPSettings>();
}

bool PPPaintingRenderer::IgnoresPointer() const {
  return StoreIsReplaying() || (m_Store && m_Store->CurrentUIState == PPUIState::CameraFeed);
}
bool PPPaintingRenderer::StoreIsReplaying() const { return m_Store && m_Store->IsReplaying; }
bool PPPaintingRenderer::StoreRubberSelected() const { return m_Store && m_Store->IsRubberSelected; }
engine::Color PPPaintingRenderer::StoreCurrentColor() const {
  return m_Store ? m_Store->CurrentColor : engine::Color(0, 0, 1, 1);
}

const std::vector<VTPaintEngine::RecordedStep>* PPPaintingRenderer::RecordedSteps() const {
  if (!m_Store) return nullptr;
  const auto* recording = m_Store->PaintRecorder();
  return recording ? &recording->Steps() : nullptr;
}

int PPPaintingRenderer::CurrentStepLastIdx() const { return m_Store ? m_Store->CurrentStepLastIdx() : -1; }
engine::Vector2 PPPaintingRenderer::PaintCanvasSize() const {
  return m_Settings ? m_Settings->PaintCanvasSize : engine::Vector2(1920, 1080);
}
std::shared_ptr<engine::Texture> PPPaintingRenderer::BrushTexture() const {
  return m_Settings ? m_Settings->BrushTexture : nullptr;
}

void PPPaintingRenderer::ReportStartedDrawing() {
  VTPaintEngine::TrackAnalyticsEvent(PPStore::AnalyticsCategory, "Started Drawing", "Photography", 0);
}

void PPPaintingRenderer::DispatchStartDrawing() { PPDispatcher::Instance().Dispatch(std::make_shared<PPStartDrawing>()); }
void PPPaintingRenderer::DispatchStopDrawing() { PPDispatcher::Instance().Dispatch(std::make_shared<PPStopDrawing>()); }
void PPPaintingRenderer::DispatchTexturePaint(const VTPaintEngine::RecordedStep& step) {
  PPDispatcher::Instance().Dispatch(std::make_shared<PPTexturePaint>(step));
}
void PPPaintingRenderer::DispatchStartedReplay() { PPDispatcher::Instance().Dispatch(std::make_shared<PPStartedReplay>()); }
void PPPaintingRenderer::DispatchEndedReplay() { PPDispatcher::Instance().Dispatch(std::make_shared<PPEndedReplay>()); }

std::shared_ptr<engine::Texture> PPPaintingRenderer::SaveBackground() {
  if (!m_BackTexture || !m_Store) return m_BackTexture;
  if (m_Store->CameraVFlip || m_Store->CameraHFlip)
    return FlipTexture(*m_BackTexture, m_Store->CameraVFlip, m_Store->CameraHFlip);
  return m_BackTexture;
}

bool PPPaintingRenderer::OnPictureScaled(engine::Texture2D& picture) {
  const std::vector<uint8_t> finalData = picture.EncodeToJPG(VTPaintEngine::kPictureJpegQuality);
  const std::vector<uint8_t> backData =
      m_BackTexture ? m_BackTexture->EncodeToJPG(kPhotoJpegQuality) : std::vector<uint8_t>{};
  return m_Store && m_Store->SaveDrawing(finalData, backData);
}

}  // namespace VTPhotographyPaint
