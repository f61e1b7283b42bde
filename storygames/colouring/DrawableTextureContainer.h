#pragma once
// The colouring page's paintable copy of its line-art picture: 8-bit pixels in memory (bottom row
// first), the texture that shows them, and the dirty region that the next GetTexture uploads. The
// span flood fill that decides a tapped region is DrawingUtilities::FloodFillBorder.
//
//   DrawableTextureContainer page(*sprite->GetTexture(), sprite->GetRect(), true, false);
//   if (page.UsePaintBucketTool(x, y, colour)) image->texture = page.GetTexture();

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Texture2D;
enum class TextureFormat;
}  // namespace engine

namespace vta {

class DrawableTextureContainer {
 public:
  static constexpr engine::Color32 Black{0, 0, 0, 255};
  static constexpr engine::Color32 White{255, 255, 255, 255};
  // The fill's tolerance on a tap.
  static constexpr float BUCKET_TOLERANCE = 9;

  struct TextureRegion {
    int X = 0, Y = 0, Width = 0, Height = 0;
    // "Dirty area (x,y) = X,Y Width: W, Height: H".
    std::string ToString() const;
  };

  // The picture inside `sourceRect` of `source` (whole pixels). With the conversion on, dark strokes
  // become exact black (NormalizeBlackLines(0.25)); `useBradleyThreshold` has no effect. Throws
  // std::runtime_error when the device supports none of the picture's texture formats.
  DrawableTextureContainer(const engine::Texture2D& source, engine::Rect sourceRect, bool convertToPureBlackAndWhite,
                           bool useBradleyThreshold);

  // The first format `supports` accepts among ARGB32, RGBA4444, RGBA32 and RGBAFloat; throws
  // std::runtime_error("Unable to find a supported TextureFormat for current platform.") for none.
  static engine::TextureFormat GetSystemTextureFormat(std::function<bool(engine::TextureFormat)> supports = {});

  // Fills the region at (x, y) with the colour (tolerance 9); false when nothing could be filled there.
  bool UsePaintBucketTool(int x, int y, engine::Color32 color);
  // The texture, after uploading what changed.
  std::shared_ptr<engine::Texture2D> GetTexture();
  void AddDirtyZone(int x, int y, int width, int height);
  // The whole picture is uploaded next time.
  void MarkAsDirty();
  // The dirty region's pixels, row by row from its bottom row.
  std::vector<engine::Color32> GetDirtyAreaAsColorArray() const;
  // Pixels darker than `ratio` (mean of red, green and blue, 0..1) become Black.
  void NormalizeBlackLines(float ratio);
  // 1-based: true for 0 < x <= Width and 0 < y <= Height.
  bool IsInImageBounds(int x, int y) const;

  engine::Color32& At(int x, int y) { return Pixels[static_cast<size_t>(OffsetTable[static_cast<size_t>(y)] + x)]; }
  const engine::Color32& At(int x, int y) const {
    return Pixels[static_cast<size_t>(OffsetTable[static_cast<size_t>(y)] + x)];
  }
  bool Dirty() const { return m_dirty; }
  const TextureRegion& DirtyRegion() const { return m_dirtyRegion; }

  std::vector<engine::Color32> Pixels;
  // Row start of each row: row x Width.
  std::vector<int> OffsetTable;
  int Width = 0;
  int Height = 0;

 private:
  void UploadAll();

  std::shared_ptr<engine::Texture2D> m_texture;
  bool m_dirty = false;
  TextureRegion m_dirtyRegion;
};

// A seed of the fill's spans; pictures are therefore at most 32767 pixels each way.
struct Point {
  int16_t x = 0, y = 0;
};

namespace DrawingUtilities {
// A span fill over the four neighbours from (x, y), stopping at line pixels, at pixels not similar
// to the seed (within `tolerance`, in percent) and at pixels already of the fill colour. False for a seed
// outside the picture or on a line, and for a picture wider or taller than 32767 pixels; true otherwise,
// also when nothing changed.
bool FloodFillBorder(DrawableTextureContainer& container, int x, int y, engine::Color32 fill, float tolerance);
// Black strokes: red 0 and green and blue within 0.01 of it (float channels).
bool IsLine(engine::Color c);
// Similar when the mean absolute difference of red, green and blue, divided by 255 again and in percent,
// is below `tol` (float channels; alpha ignored).
bool ColorTest(engine::Color c1, engine::Color c2, float tol);
}  // namespace DrawingUtilities

}  // namespace vta
