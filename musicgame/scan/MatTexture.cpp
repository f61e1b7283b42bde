/*
 * Moves pictures between engine pixel buffers and OpenCV matrices, turning the row order over each
 * way, and hands textures to renderers. Both directions wrap the engine's pixels in a matrix
 * header and let cv::flip write the result.
 */
#include "musicgame/scan/MatTexture.h"

#include <opencv2/imgproc.hpp>

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Texture2D.h"

namespace Tessant::Gnombles {

cv::Mat PixelsToMat(std::span<const engine::Color32> pixels, int width, int height) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return {};
  // The header only borrows the pixels. cv::Mat wants a mutable pointer, but flip just reads here
  // and fills a matrix of its own.
  cv::Mat bottomUp(height, width, CV_8UC4, const_cast<engine::Color32*>(pixels.data()));
  cv::Mat upright;
  cv::flip(bottomUp, upright, 0);
  return upright;
}

cv::Mat TextureToMat(const engine::Texture2D& texture) {
  return PixelsToMat(texture.Pixels(), texture.Width(), texture.Height());
}

void MatToTexture(const cv::Mat& mat, engine::Texture2D& texture) {
  if (mat.empty() || mat.depth() != CV_8U) return;
  cv::Mat rgba;
  switch (mat.channels()) {
    case 1: cv::cvtColor(mat, rgba, cv::COLOR_GRAY2RGBA); break;
    case 3: cv::cvtColor(mat, rgba, cv::COLOR_RGB2RGBA); break;
    case 4: rgba = mat; break;
    default: return;
  }
  if (texture.Width() != mat.cols || texture.Height() != mat.rows) texture.Resize(mat.cols, mat.rows);
  std::span<engine::Color32> pixels = texture.Pixels();
  // Size and type match rgba, so flip keeps this buffer and writes straight into the texture;
  // otherwise it would allocate another one.
  cv::Mat bottomUp(mat.rows, mat.cols, CV_8UC4, pixels.data());
  cv::flip(rgba, bottomUp, 0);
  texture.Apply();
}

void ShowOnRenderer(engine::Component& component, std::shared_ptr<engine::Texture2D> texture) {
  auto* renderer = component.GetComponent<engine::Renderer>();
  if (!renderer) return;
  std::shared_ptr<engine::Material> material = renderer->GetMaterial();
  if (!material) {
    material = std::make_shared<engine::Material>();
    renderer->SetSharedMaterial(material);
  }
  material->SetMainTexture(std::move(texture));
}

}  // namespace Tessant::Gnombles
