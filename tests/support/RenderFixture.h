#pragma once
// Tests that look at drawn pixels: an engine fixture that skips (saying why) when no renderer can be made,
// pixel checks that save a PNG of the picture when they fail, and saving any render texture or camera
// view as a PNG to look at.

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Math.h"
#include "tests/support/EngineFixture.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace vta::test {

class RenderFixture : public EngineFixture {
 protected:
  void SetUp() override;
};

// Writes a PNG of the texture's pixels (or of what the camera renders, into a texture of its pixel size)
// under the system's temporary folder; returns the file's path.
std::string SavePicture(const engine::RenderTexture& texture, const std::string& name);
std::string SavePicture(engine::Camera& camera, const std::string& name);

// Whether the pixel at (x, y) is within `tolerance` of `expected` in each channel; on failure the message
// names the colour found and the PNG saved of the whole texture.
::testing::AssertionResult PixelNear(const engine::RenderTexture& texture, int x, int y, engine::Color32 expected,
                                     int tolerance = 3);

}  // namespace vta::test
