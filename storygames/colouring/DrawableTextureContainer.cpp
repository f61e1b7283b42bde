/*
 * Keeps a picture as an array of pixels beside its texture, floods areas of the array with a
 * colour, and sends the changed part to the texture. A fill paints only the array and reports the
 * rectangle it touched; the upload waits until GetTexture is called. Code that changes Pixels
 * directly must therefore mark the change or upload it itself. The dirty flag and the dirty region
 * work as a pair: a set flag with an empty region means the whole picture.
 */
#include "storygames/colouring/DrawableTextureContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/device/system/SystemInfo.h"
#include "engine/media/images/Texture2D.h"

namespace vta {

std::string DrawableTextureContainer::TextureRegion::ToString() const {
  return "Dirty area (x,y) = " + std::to_string(X) + "," + std::to_string(Y) + " Width: " + std::to_string(Width) +
         ", Height: " + std::to_string(Height);
}

// Takes the first supported format in the order listed and throws if there is none. An empty
// function means that the device is asked.
engine::TextureFormat DrawableTextureContainer::GetSystemTextureFormat(
    std::function<bool(engine::TextureFormat)> supports) {
  if (!supports) supports = engine::SystemInfo::SupportsTextureFormat;
  for (engine::TextureFormat format : {engine::TextureFormat::ARGB32, engine::TextureFormat::RGBA4444,
                                       engine::TextureFormat::RGBA32, engine::TextureFormat::RGBAFloat})
    if (supports(format)) return format;
  throw std::runtime_error("Unable to find a supported TextureFormat for current platform.");
}

DrawableTextureContainer::DrawableTextureContainer(const engine::Texture2D& source, engine::Rect sourceRect,
                                                   bool convertToPureBlackAndWhite, bool /*useBradleyThreshold*/) {
  // The casts drop fractions, so a rectangle 100.7 wide gives a picture of 100 columns.
  Width = static_cast<int>(sourceRect.width);
  Height = static_cast<int>(sourceRect.height);
  m_texture = std::make_shared<engine::Texture2D>(Width, Height, GetSystemTextureFormat(), false);
  Pixels = source.GetPixels32(static_cast<int>(sourceRect.x), static_cast<int>(sourceRect.y), Width, Height);
  m_texture->SetPixels32(Pixels);
  m_texture->Apply();
  OffsetTable.resize(static_cast<size_t>(Height));
  // Holds the index at which each row starts: with a width of 100, row 3 starts at 300.
  for (int row = 0; row < Height; ++row) OffsetTable[static_cast<size_t>(row)] = row * Width;
  if (convertToPureBlackAndWhite) NormalizeBlackLines(0.25f);
}

// Turns dark pixels into exact black, because IsLine accepts no pixel with any red in it and a
// dark grey outline would not stop a fill. With a ratio of 0.25 the limit is a channel sum of
// 191.25: (63, 63, 63) adds up to 189 and turns black, (64, 64, 64) gives 192 and stays.
void DrawableTextureContainer::NormalizeBlackLines(float ratio) {
  for (engine::Color32& p : Pixels)
    if (static_cast<float>(p.r + p.g + p.b) / 765.0f < ratio) p = Black;
  UploadAll();
}

void DrawableTextureContainer::UploadAll() {
  m_texture->SetPixels32(Pixels);
  m_texture->Apply();
}

// Returns false when the fill was refused. The texture shows the result only after the next
// GetTexture.
bool DrawableTextureContainer::UsePaintBucketTool(int x, int y, engine::Color32 color) {
  return DrawingUtilities::FloodFillBorder(*this, x, y, color, BUCKET_TOLERANCE);
}

bool DrawableTextureContainer::IsInImageBounds(int x, int y) const { return x > 0 && y > 0 && x <= Width && y <= Height; }

void DrawableTextureContainer::AddDirtyZone(int x, int y, int width, int height) {
  m_dirty = true;
  int left = x, bottom = y, right = x + width, top = y + height;
  // A width of 0 means that no region is held yet. Otherwise the region grows to the smallest
  // rectangle around both: (10, 10) sized 5 by 5 joined with (30, 20) sized 10 by 10 gives (10,
  // 10) sized 30 by 20.
  if (m_dirtyRegion.Width != 0) {
    left = std::min(x, m_dirtyRegion.X);
    bottom = std::min(y, m_dirtyRegion.Y);
    right = std::max(x + width, m_dirtyRegion.X + m_dirtyRegion.Width);
    top = std::max(y + height, m_dirtyRegion.Y + m_dirtyRegion.Height);
  }
  // Kept inside the picture on every side, so the upload never leaves the texture.
  m_dirtyRegion.X = std::max(left, 0);
  m_dirtyRegion.Y = std::max(bottom, 0);
  // The far edge is cut first and the size is then measured from the clamped corner. In a picture
  // 100 wide, a zone at 90 with a width of 20 ends at 100 and keeps 10. A zone wholly outside gets
  // 0 instead of a negative size.
  m_dirtyRegion.Width = std::max(0, std::min(right, Width) - m_dirtyRegion.X);
  m_dirtyRegion.Height = std::max(0, std::min(top, Height) - m_dirtyRegion.Y);
}

// Clearing the region while the flag is set makes the next GetTexture send the whole picture.
void DrawableTextureContainer::MarkAsDirty() {
  m_dirty = true;
  m_dirtyRegion = {};
}

std::vector<engine::Color32> DrawableTextureContainer::GetDirtyAreaAsColorArray() const {
  std::vector<engine::Color32> area;
  area.reserve(static_cast<size_t>(m_dirtyRegion.Width) * static_cast<size_t>(m_dirtyRegion.Height));
  // The region's rows are not adjacent in the array unless it spans the full width, so they are
  // copied one at a time, lowest y first.
  for (int row = 0; row < m_dirtyRegion.Height; ++row) {
    const engine::Color32* start = &At(m_dirtyRegion.X, m_dirtyRegion.Y + row);
    area.insert(area.end(), start, start + m_dirtyRegion.Width);
  }
  return area;
}

std::shared_ptr<engine::Texture2D> DrawableTextureContainer::GetTexture() {
  if (!m_dirty) return m_texture;
  if (m_dirtyRegion.Width <= 0 || m_dirtyRegion.Height <= 0) {
    UploadAll();
  } else {
    const std::vector<engine::Color32> area = GetDirtyAreaAsColorArray();
    m_texture->SetPixels32(m_dirtyRegion.X, m_dirtyRegion.Y, m_dirtyRegion.Width, m_dirtyRegion.Height, area);
    m_texture->Apply();
  }
  // Both are reset together; a region left behind would be merged into the next fill's and sent
  // again.
  m_dirty = false;
  m_dirtyRegion = {};
  return m_texture;
}

namespace DrawingUtilities {

// Red must be zero, with green and blue within 0.01 of it. In 8-bit values (0, 2, 2) is still a
// line, while (0, 3, 0) and (1, 1, 1) are not. Alpha is not looked at.
bool IsLine(engine::Color c) { return c.r <= 0 && std::fabs(c.r - c.g) < 0.01f && std::fabs(c.r - c.b) < 0.01f; }

// Compares the mean difference of red, green and blue, leaving alpha out. The comparison is
// strict, so a tolerance of 0 matches nothing, not even equal colours.
bool ColorTest(engine::Color c1, engine::Color c2, float tol) {
  const float difference =
      (std::fabs(c1.r - c2.r) / 255.0f + std::fabs(c1.g - c2.g) / 255.0f + std::fabs(c1.b - c2.b) / 255.0f) / 3.0f;
  return difference * 100.0f < tol;
}

// Fills the area around (x, y) and returns false, with nothing painted, for a point outside the
// picture, on a line, or in a picture that is too large. A point that already has the fill colour
// returns true but paints nothing and marks nothing dirty.
bool FloodFillBorder(DrawableTextureContainer& container, int x, int y, engine::Color32 fill, float tolerance) {
  const int width = container.Width, height = container.Height;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // Seeds are 16-bit positions: a larger picture is not filled rather than filled wrongly.
  if (width > INT16_MAX || height > INT16_MAX) return false;
  // This is a copy, so the comparison keeps to the original colour after the seed pixel itself is
  // painted.
  const engine::Color seed = container.At(x, y);
  if (IsLine(seed)) return false;
  const float tol = tolerance / 100.0f;
  // A pixel joins the region when it is no line, similar to the seed and not yet of the fill colour, so
  // painted pixels bound the fill as lines do. The verdict depends on the colour alone, and a page holds
  // few colours: the last colour's verdict is kept.
  uint32_t lastColour = 0;
  // Without known, a first pixel whose four bytes are all zero would equal the starting lastColour
  // and get a verdict that was never worked out.
  bool lastVerdict = false, known = false;
  auto joins = [&](const engine::Color32& c) {
    uint32_t key;
    std::memcpy(&key, &c, sizeof key);
    if (!known || key != lastColour) {
      lastColour = key;
      // Refusing the fill colour also makes the loop end, since a painted pixel can never join
      // again.
      lastVerdict = !IsLine(c) && ColorTest(seed, c, tol) && !(c == fill);
      known = true;
    }
    return lastVerdict;
  };
  // Span by span: widen a seed's run to both sides, paint it, and seed each run of joining pixels in the
  // rows above and below it.
  std::vector<Point> seeds;
  seeds.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  // What the fill painted: only that part of the picture is sent again.
  int paintedLeft = width, paintedRight = -1, paintedBottom = height, paintedTop = -1;
  // The open seeds are kept in a vector instead of in recursive calls, so a large area cannot
  // exhaust the call stack.
  while (!seeds.empty()) {
    const Point p = seeds.back();
    seeds.pop_back();
    engine::Color32* row = &container.At(0, p.y);
    // Another span may have painted this pixel after it was put on the list.
    if (!joins(row[p.x])) continue;
    int left = p.x, right = p.x;
    while (left > 0 && joins(row[left - 1])) --left;
    while (right + 1 < width && joins(row[right + 1])) ++right;
    std::fill(row + left, row + right + 1, fill);
    paintedLeft = std::min(paintedLeft, left), paintedRight = std::max(paintedRight, right);
    paintedBottom = std::min<int>(paintedBottom, p.y), paintedTop = std::max<int>(paintedTop, p.y);
    for (const int next : {p.y + 1, p.y - 1}) {
      if (next < 0 || next >= height) continue;
      const engine::Color32* line = &container.At(0, next);
      bool inRun = false;
      // Only the columns of the painted span are searched, so the fill does not slip diagonally
      // between line pixels. One seed per run is enough, as it widens by itself: for a span from 2
      // to 9 with a line at 5 in the next row, the seeds are 2 and 6.
      for (int column = left; column <= right; ++column) {
        const bool j = joins(line[column]);
        if (j && !inRun) seeds.push_back({static_cast<int16_t>(column), static_cast<int16_t>(next)});
        inRun = j;
      }
    }
  }
  // The bounds start out crossed, so this is false when nothing was painted. Both edges are
  // inclusive, hence the + 1: columns 3 to 7 are 5 wide.
  if (paintedRight >= paintedLeft)
    container.AddDirtyZone(paintedLeft, paintedBottom, paintedRight - paintedLeft + 1, paintedTop - paintedBottom + 1);
  return true;
}

}  // namespace DrawingUtilities

}  // namespace vta
