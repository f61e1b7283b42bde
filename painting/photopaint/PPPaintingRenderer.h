#pragma once
// The Photography painter: the paint engine's painter over PPStore, with the photo in place of the paper.
// Stamps are 50 canvas pixels every 0.005 world units; touches are ignored while the live camera is shown.

#include <memory>

#include "painting/engine/StorePaintingRenderer.h"
#include "painting/photopaint/PPStore.h"

namespace VTPhotographyPaint {

// The JPEG quality of the bare photo beside a picture.
inline constexpr int kPhotoJpegQuality = 75;

class PPPaintingRenderer
    : public VTPaintEngine::StorePaintingRenderer<PPStore, PPDispatcher, PPStartDrawing, PPStopDrawing, PPTexturePaint,
                                                  PPStartedReplay, PPEndedReplay> {
 public:
  static constexpr float MaxDistBetweenPoints = 0.005f;
  static constexpr float StampSize = 50.0f;

  // The photo under the canvas, set at each initialise.
  std::shared_ptr<engine::Texture2D> m_BackTexture;

  void Initialize(engine::AudioSource* brush, std::shared_ptr<engine::Texture2D> backTex);
  // Clears the canvas and marks the painter uninitialised (back to the live camera).
  void Reset();
  // A mirrored copy: `horizontal` swaps columns, `vertical` rows; both turn it by 180 degrees.
  static std::shared_ptr<engine::Texture2D> FlipTexture(const engine::Texture2D& input, bool vertical, bool horizontal);
  // The part of a picture of `width` x `height` pixels that fills a frame of `aspect` (width / height)
  // without stretching it: all of one side, the other cut evenly at both ends (pixels from the bottom left).
  static engine::Rect FillWindow(int width, int height, float aspect);
  // A copy of that part of the picture (the picture itself when the window is all of it).
  static std::shared_ptr<engine::Texture2D> Cropped(const std::shared_ptr<engine::Texture2D>& input, float aspect);
  void ReplayDrawToRenderTexture(engine::RenderTexture& renderTexture, engine::Vector3 worldPosition,
                                 const engine::Texture& texture, float lineWidth) {
    DrawToRenderTexture(renderTexture, worldPosition, texture, lineWidth);
  }

 protected:
  bool IgnoresPointer() const override;
  float StampWidth() const override { return StampSize; }
  float StampSpacing() const override { return MaxDistBetweenPoints; }
  void ReportStartedDrawing() override;
  std::shared_ptr<engine::Texture> SaveBackground() override;
  bool OnPictureScaled(engine::Texture2D& picture) override;
  // Only a photo is saved: before the first one (or without a camera) there is nothing.
  bool CanSave() const override { return m_Initialized && m_BackTexture != nullptr; }
};

}  // namespace VTPhotographyPaint
