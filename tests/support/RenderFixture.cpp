/*
 * Skips drawing tests on a machine without a render device, writes pixels out as PNG files and
 * compares single pixels with an expected colour. The camera form of SavePicture renders into a
 * texture of its own and passes it to the texture form, which does the writing. PixelNear goes
 * through the same writer, but only on a mismatch.
 */
#include "tests/support/RenderFixture.h"

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "engine/io/Files.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/RenderDevice.h"

namespace vta::test {

void RenderFixture::SetUp() {
  EngineFixture::SetUp();
  // GTEST_SKIP returns from this SetUp only; a derived SetUp that called it runs on unless it
  // checks IsSkipped().
  if (!engine::RenderDevice::Available())
    GTEST_SKIP() << "no renderer on this machine: " << engine::RenderDevice::Get().Description();
}

std::string SavePicture(const engine::RenderTexture& texture, const std::string& name) {
  engine::Texture2D picture(texture.Width(), texture.Height());
  picture.SetPixels32(texture.Pixels());
  const std::string folder = (std::filesystem::temp_directory_path() / "vta-pictures").string();
  std::filesystem::create_directories(folder);
  // Only the folder above is created, so a name must hold no '/'.
  std::string path = folder + "/" + name + ".png";
  engine::Files::WriteBytes(path, picture.EncodeToPNG());
  return path;
}

std::string SavePicture(engine::Camera& camera, const std::string& name) {
  auto target = std::make_shared<engine::RenderTexture>(camera.PixelWidth(), camera.PixelHeight(), 24);
  auto previous = camera.targetTexture;
  // Target and rect are put back after the render; the full rect makes the view fill the texture.
  const engine::Rect rect = camera.rect;
  camera.targetTexture = target;
  camera.rect = engine::Rect(0, 0, 1, 1);
  camera.Render();
  camera.targetTexture = previous;
  camera.rect = rect;
  return SavePicture(*target, name);
}

::testing::AssertionResult PixelNear(const engine::RenderTexture& texture, int x, int y, engine::Color32 expected,
                                     int tolerance) {
  const engine::Color32 found = texture.GetPixel32(x, y);
  // 250 against 253 passes at a tolerance of 3, 254 does not.
  auto near = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
  if (near(found.r, expected.r) && near(found.g, expected.g) && near(found.b, expected.b) &&
      near(found.a, expected.a))
    return ::testing::AssertionSuccess();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? fmt::format("{}.{}", info->test_suite_name(), info->name()) : "picture";
  // Parameterized tests have '/' in their names: "Sizes/Draw.Fits/0" becomes "Sizes_Draw.Fits_0".
  for (char& c : name)
    if (c == '/') c = '_';
  return ::testing::AssertionFailure() << fmt::format(
             "pixel ({}, {}) is ({}, {}, {}, {}), expected ({}, {}, {}, {}); picture: {}", x, y, found.r, found.g,
             found.b, found.a, expected.r, expected.g, expected.b, expected.a, SavePicture(texture, name));
}

}  // namespace vta::test
