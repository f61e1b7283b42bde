#pragma once
// Pictures of the screen as last drawn (RenderPipeline::RenderFrame).

#include <memory>
#include <string>

namespace engine {

class Texture2D;

class ScreenCapture {
 public:
  // The screen's pixels, or null without a render device.
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
  // Writes the screen as a PNG file; false (with the reason logged) when there is no picture or the file
  // cannot be written.
  static bool CaptureScreenshot(const std::string& path);
};

}  // namespace engine
