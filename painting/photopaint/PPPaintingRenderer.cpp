/*
 * Puts a photo under the paint canvas and prepares what a save hands to the store. m_BackTexture
 * keeps the photo as captured; SaveBackground derives a cropped and, if the store says so,
 * mirrored copy from it, while OnPictureScaled encodes the finished picture and the untouched
 * photo side by side. FillWindow supplies the crop both here and for the camera screen, so the
 * saved picture and the view agree.
 */
#include "painting/photopaint/PPPaintingRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/media/images/Texture2D.h"
#include "painting/engine/PaintHost.h"
#include "painting/photopaint/PPStore.h"

namespace VTPhotographyPaint {

void PPPaintingRenderer::Initialize(engine::AudioSource* brush, std::shared_ptr<engine::Texture2D> backTex) {
  InitializePainter(brush);
  m_BackTexture = std::move(backTex);
}

// The photo stays in m_BackTexture, but CanSave also needs m_Initialized, so nothing can be saved
// until the painter is initialised again.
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
      // Each target pixel looks up its mirrored source: with a width of 4, column 0 reads column
      // 3. Reading and writing use separate arrays, so no pixel is overwritten before it is read.
      const int sx = horizontal ? w - 1 - x : x;
      const int sy = vertical ? h - 1 - y : y;
      flipped[static_cast<size_t>(x + y * w)] = source[static_cast<size_t>(sx + sy * w)];
    }
  output->SetPixels32(flipped);
  output->Apply();
  return output;
}

engine::Rect PPPaintingRenderer::FillWindow(int width, int height, float aspect) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A size or aspect that is not positive yields the whole picture, which also avoids dividing by
  // zero below.
  if (width <= 0 || height <= 0 || aspect <= 0) return engine::Rect(0, 0, w, h);
  if (w / h > aspect) {
    // 1920 x 1080 at aspect 1.5 is too wide: 1620 columns are kept, starting at (1920 - 1620) / 2
    // = 150.
    const float keep = std::round(h * aspect);
    return engine::Rect(std::floor((w - keep) / 2), 0, keep, h);
  }
  // 1080 x 1920 at aspect 1.5 is too tall: 720 rows are kept, starting at 600.
  const float keep = std::round(w / aspect);
  return engine::Rect(0, std::floor((h - keep) / 2), w, keep);
}

std::shared_ptr<engine::Texture2D> PPPaintingRenderer::Cropped(const std::shared_ptr<engine::Texture2D>& input,
                                                               float aspect) {
  if (!input) return input;
  const int w = input->Width(), h = input->Height();
  const engine::Rect window = FillWindow(w, h, aspect);
  const int x0 = static_cast<int>(window.x), y0 = static_cast<int>(window.y);
  const int cw = static_cast<int>(window.width), ch = static_cast<int>(window.height);
  // No copy is made here, so the result may be the caller's own texture and should not be changed
  // in place.
  if (cw == w && ch == h) return input;
  const std::vector<engine::Color32> source = input->GetPixels32();
  std::vector<engine::Color32> part(static_cast<size_t>(cw) * static_cast<size_t>(ch));
  for (int y = 0; y < ch; ++y)
    std::copy_n(source.begin() + (static_cast<ptrdiff_t>(y0 + y) * w + x0), cw, part.begin() + static_cast<ptrdiff_t>(y) * cw);
  auto output = std::make_shared<engine::Texture2D>(cw, ch);
  output->SetPixels32(part);
  output->Apply();
  return output;
}

bool PPPaintingRenderer::IgnoresPointer() const {
  return StoreIsReplaying() || (m_Store && m_Store->CurrentUIState == PPUIState::CameraFeed);
}

void PPPaintingRenderer::ReportStartedDrawing() {
  VTPaintEngine::TrackAnalyticsEvent(PPStore::AnalyticsCategory, "Started Drawing", "Photography", 0);
}


std::shared_ptr<engine::Texture> PPPaintingRenderer::SaveBackground() {
  // The picture shows the photo as the screen does: cut to the canvas's shape, never stretched.
  const engine::Vector2 canvas = PaintCanvasSize();
  // A canvas without height gives aspect 0, for which FillWindow keeps the whole photo.
  const std::shared_ptr<engine::Texture2D> photo = Cropped(m_BackTexture, canvas.y > 0 ? canvas.x / canvas.y : 0.0f);
  if (!photo || !m_Store) return photo;
  if (m_Store->CameraVFlip || m_Store->CameraHFlip) return FlipTexture(*photo, m_Store->CameraVFlip, m_Store->CameraHFlip);
  return photo;
}

bool PPPaintingRenderer::OnPictureScaled(engine::Texture2D& picture) {
  const std::vector<uint8_t> finalData = picture.EncodeToJPG(VTPaintEngine::kPictureJpegQuality);
  // The bare photo is encoded neither cropped nor mirrored; without one the store receives an
  // empty vector.
  const std::vector<uint8_t> backData =
      m_BackTexture ? m_BackTexture->EncodeToJPG(kPhotoJpegQuality) : std::vector<uint8_t>{};
  return m_Store && m_Store->SaveDrawing(finalData, backData);
}

}  // namespace VTPhotographyPaint
