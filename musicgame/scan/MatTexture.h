#pragma once
// Pictures between the engine (RGBA rows, bottom row first) and OpenCV (rows top first). Brings in
// OpenCV's core: include it only where matrices are handled.

#include <opencv2/core.hpp>
#include <memory>
#include <span>

#include "engine/math/Math.h"

namespace engine {
class Component;
class Texture2D;
}

namespace Tessant::Gnombles {

// An upright RGBA matrix of the texture.
cv::Mat TextureToMat(const engine::Texture2D& texture);
// An upright RGBA matrix of bottom-row-first pixels (a camera's or a texture's).
cv::Mat PixelsToMat(std::span<const engine::Color32> pixels, int width, int height);
// Writes a 1-channel (gray), 3-channel (RGB) or 4-channel (RGBA) 8-bit matrix into an RGBA texture of the
// same size (resized when it differs); other matrices are ignored.
void MatToTexture(const cv::Mat& mat, engine::Texture2D& texture);
// Puts the texture on the main texture of the renderer on the component's object (given a material of
// its own when it has none); nothing without a renderer.
void ShowOnRenderer(engine::Component& component, std::shared_ptr<engine::Texture2D> texture);

}  // namespace Tessant::Gnombles
