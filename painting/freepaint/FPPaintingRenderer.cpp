/*
 * Supplies the Free paint answers the shared painter asks for: when to ignore the pointer, how
 * wide a stamp is, and where the scaled picture goes.
 */
#include "painting/freepaint/FPPaintingRenderer.h"

#include "engine/media/images/Texture2D.h"
#include "painting/engine/PaintHost.h"
#include "painting/freepaint/FPStore.h"

namespace VTFreePaint {

bool FPPaintingRenderer::IgnoresPointer() const { return StoreIsReplaying(); }
float FPPaintingRenderer::StampWidth() const { return m_Settings ? m_Settings->LineWidth : 30.0f; }

void FPPaintingRenderer::ReportStartedDrawing() {
  VTPaintEngine::TrackAnalyticsEvent(FPStore::AnalyticsCategory, "Started Drawing", "Free Paint", 0);
}


// Encodes the picture as JPEG; without a store it reports failure.
bool FPPaintingRenderer::OnPictureScaled(engine::Texture2D& picture) {
  const std::vector<uint8_t> jpeg = picture.EncodeToJPG(VTPaintEngine::kPictureJpegQuality);
  return m_Store && m_Store->SaveDrawing(jpeg);
}

}  // namespace VTFreePaint
