/*
 * Reads the screen back from the render device into a texture, and encodes that texture as a PNG
 * file on request.
 */
#include "engine/render/ScreenCapture.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/RenderDevice.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  if (!RenderDevice::Available()) return nullptr;
  int w = 0, h = 0;
  std::vector<Color32> pixels = RenderDevice::Get().ReadScreen(w, h);
  // An empty readback counts as no picture, so no texture is made from it.
  if (pixels.empty()) return nullptr;
  auto texture = std::make_shared<Texture2D>(w, h);
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
  auto texture = CaptureScreenshotAsTexture();
  if (!texture) {
    Log::Error("No screenshot written to " + path + ": " + RenderDevice::Get().Description());
    return false;
  }
  // Exceptions from encoding or writing that derive from std::exception end here as a logged
  // false.
  try {
    Files::WriteBytes(path, texture->EncodeToPNG());
  } catch (const std::exception& e) {
    Log::Error("No screenshot written to " + path + ": " + e.what());
    return false;
  }
  return true;
}

}  // namespace engine
