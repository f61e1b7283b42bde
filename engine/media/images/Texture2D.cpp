/*
 * Holds pixels in CPU memory, bottom row first, and gives checked access by pixel, block, raw
 * bytes or image file. Writes go to m_pixels and call Touch, which collects the span of changed
 * rows; Apply then closes the batch under a new version number and records its rows in a ring. A
 * user that remembers the version it last saw can ask RowsChangedSince what to refresh. Edits
 * therefore need an Apply to show up as a new version, which LoadImage and SetImage do themselves.
 * The readable flag guards most pixel access, and Apply can switch it off.
 */
#include "engine/media/images/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgproc.hpp>

#include "engine/media/images/RenderTexture.h"

namespace engine {

// ---- Texture ----------------------------------------------------------------------------------------

Texture::Texture(int width, int height) { Allocate(width, height); }

// Replaces the content with transparent black. Sizes below 1 become 1, so there is always a pixel
// to read and divisions by the size are defined.
void Texture::Allocate(int width, int height) {
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), Color32(0, 0, 0, 0));
}

Vector2 Texture::TexelSize() const {
  return {1.0f / static_cast<float>(m_width), 1.0f / static_cast<float>(m_height)};
}

// Maps any coordinate into 0..size - 1. Values already inside return at once, whatever the mode.
int Texture::WrapCoord(int v, int size) const {
  if (v >= 0 && v < size) return v;
  switch (wrapMode) {
    case TextureWrapMode::Repeat: {
      // The remainder of a negative number is zero or negative in C++, so it is shifted up: with
      // size 4, -1 gives -1 and then 3.
      int m = v % size;
      return m < 0 ? m + size : m;
    }
    case TextureWrapMode::Mirror: {
      // One period is the row followed by its mirror image: with size 4, coordinate 4 gives 7 - 4
      // = 3, and -1 becomes 7 and gives 0, so edge pixels appear twice in a row.
      int period = size * 2;
      int m = v % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Clamp:
    default:
      return std::clamp(v, 0, size - 1);
  }
}

// ---- Texture2D --------------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), m_format(format), m_mipChain(mipChain) {}

void Texture2D::CheckReadable() const {
  if (!m_readable) throw std::runtime_error(fmt::format("Texture '{}' is not readable", name));
}

// A block must lie wholly inside, unlike single pixels, which wrap or are ignored. On a width of
// 64, x = 60 with w = 4 passes and w = 5 throws; a block of zero width or height is allowed.
void Texture2D::CheckBlock(int x, int y, int w, int h) const {
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > m_width || y + h > m_height) {
    throw std::out_of_range(fmt::format("Texture block ({}, {}, {}, {}) lies outside the {} x {} texture", x, y,
                                        w, h, m_width, m_height));
  }
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  CheckReadable();
  return m_pixels[Index(WrapCoord(x, m_width), WrapCoord(y, m_height))];
}

// Blends the four texels around the point, with neighbours beyond the edge chosen by the wrap
// mode.
Color Texture2D::GetPixelBilinear(float u, float v) const {
  CheckReadable();
  float fx = u * static_cast<float>(m_width) - 0.5f;
  float fy = v * static_cast<float>(m_height) - 0.5f;
  // floor and not a plain cast, which would round negatives towards zero: with width 4, u = 0
  // gives fx = -0.5, x0 = -1 and tx = 0.5. Repeat then mixes columns 3 and 0, while Clamp reads
  // column 0 twice.
  int x0 = static_cast<int>(std::floor(fx));
  int y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0);
  float ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y) -> Color { return m_pixels[Index(WrapCoord(x, m_width), WrapCoord(y, m_height))]; };
  Color bottom = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
  Color top = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::Lerp(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  CheckReadable();
  // Writes outside the texture are dropped silently, but an unreadable texture throws even for
  // those.
  if (!InBounds(x, y)) return;
  m_pixels[Index(x, y)] = color;
  // Row ranges are half-open, so y to y + 1 is the single row y.
  Touch(y, y + 1);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, m_width, m_height); }

// Returns the block row by row from its bottom row up, left to right, the order SetPixels expects
// back.
std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  CheckReadable();
  CheckBlock(x, y, blockWidth, blockHeight);
  std::vector<Color> out;
  out.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
  for (int row = y; row < y + blockHeight; ++row)
    for (int col = x; col < x + blockWidth; ++col) out.push_back(m_pixels[Index(col, row)]);
  return out;
}

std::vector<Color32> Texture2D::GetPixels32() const { return GetPixels32(0, 0, m_width, m_height); }

std::vector<Color32> Texture2D::GetPixels32(int x, int y, int blockWidth, int blockHeight) const {
  CheckReadable();
  CheckBlock(x, y, blockWidth, blockHeight);
  std::vector<Color32> out;
  out.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
  for (int row = y; row < y + blockHeight; ++row) {
    // The pixels of a row lie side by side, so each row of the block is copied in one piece.
    auto begin = m_pixels.begin() + Index(x, row);
    out.insert(out.end(), begin, begin + blockWidth);
  }
  return out;
}

namespace {
// Called after CheckBlock has ruled out negative sizes, which the casts would turn into huge
// numbers. The count must match exactly: a 4 x 4 block takes 16 values, no more and no fewer.
void CheckCount(size_t have, int w, int h) {
  size_t want = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (have != want)
    throw std::invalid_argument(fmt::format("Pixel array holds {} values, the block needs {}", have, want));
}
}  // namespace

void Texture2D::SetPixels(std::span<const Color> colors) { SetPixels(0, 0, m_width, m_height, colors); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
  // All three checks run before the first write, so a call that throws leaves the pixels as they
  // were.
  CheckReadable();
  CheckBlock(x, y, blockWidth, blockHeight);
  CheckCount(colors.size(), blockWidth, blockHeight);
  // Runs on across rows, since `colors` is packed to the block's width and not to the texture's.
  size_t i = 0;
  for (int row = y; row < y + blockHeight; ++row)
    for (int col = x; col < x + blockWidth; ++col) m_pixels[Index(col, row)] = Color32(colors[i++]);
  Touch(y, y + blockHeight);
}

void Texture2D::SetPixels32(std::span<const Color32> colors) { SetPixels32(0, 0, m_width, m_height, colors); }

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors) {
  CheckReadable();
  CheckBlock(x, y, blockWidth, blockHeight);
  CheckCount(colors.size(), blockWidth, blockHeight);
  for (int row = 0; row < blockHeight; ++row) {
    std::copy_n(colors.begin() + static_cast<ptrdiff_t>(row) * blockWidth, blockWidth,
                m_pixels.begin() + Index(x, y + row));
  }
  Touch(y, y + blockHeight);
}

void Texture2D::Fill(Color32 color) {
  CheckReadable();
  std::fill(m_pixels.begin(), m_pixels.end(), color);
  Touch();
}

// Gives four bytes per pixel whatever the texture's format says, as the pixels are stored as
// Color32 throughout.
std::vector<uint8_t> Texture2D::GetRawTextureData() const {
  CheckReadable();
  std::vector<uint8_t> out(m_pixels.size() * 4);
  std::memcpy(out.data(), m_pixels.data(), out.size());
  return out;
}

void Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
  // The byte count must fit the current size exactly; nothing is resized to suit the data.
  if (bytes.size() != m_pixels.size() * 4) {
    throw std::invalid_argument(
        fmt::format("Raw texture data holds {} bytes, the texture needs {}", bytes.size(), m_pixels.size() * 4));
  }
  std::memcpy(m_pixels.data(), bytes.data(), bytes.size());
  Touch();
}

bool Texture2D::Resize(int width, int height) { return Resize(width, height, m_format, m_mipChain); }

bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipChain) {
  // An invalid size returns false and leaves the texture unchanged. A valid one discards the old
  // picture instead of scaling it, which is what Scale is for.
  if (width < 1 || height < 1) return false;
  Allocate(width, height);
  m_format = format;
  m_mipChain = mipChain;
  Touch();
  return true;
}

// Resamples into a separate buffer, so the source pixels stay intact while they are read. Any mode
// other than Point is done as bilinear.
void Texture2D::Scale(int width, int height, FilterMode mode) {
  CheckReadable();
  width = std::max(1, width);
  height = std::max(1, height);
  std::vector<Color32> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (mode == FilterMode::Point) {
    // The nearest source pixel to each pixel centre. The source column of every output column is worked
    // out once, then each row is gathered through that table (OpenCV's nearest-neighbour kernel works
    // so too), and a row taken from the same source row as the one before is copied whole.
    const auto nearest = [](int i, int count, int sourceCount) {
      // Shrinking 4 columns to 2 gives 0.25 and 0.75, so source columns 1 and 3 are taken. The min
      // catches a product that float rounding lifts to sourceCount.
      const float at = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
      return std::min(sourceCount - 1, static_cast<int>(at * static_cast<float>(sourceCount)));
    };
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) columns[static_cast<size_t>(x)] = nearest(x, width, m_width);
    // No source row has the number -1, so the first output row is always gathered and the copy
    // from `row - width` never reaches in front of the buffer.
    int previous = -1;
    for (int y = 0; y < height; ++y) {
      const int sy = nearest(y, height, m_height);
      Color32* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      // Enlarging 2 rows to 4 reads source rows 0, 0, 1, 1, so output rows 1 and 3 are copies of
      // the row before them.
      if (sy == previous) {
        std::copy_n(row - width, width, row);
        continue;
      }
      const Color32* source = m_pixels.data() + Index(0, sy);
      for (int x = 0; x < width; ++x) row[x] = source[columns[static_cast<size_t>(x)]];
      previous = sy;
    }
  } else {
    // Bilinear at pixel centres with clamped edges (resampling never wraps around), as GetPixelBilinear
    // reads with clamping: OpenCV's fixed-point kernel, which differs from the float reading only by
    // rounding (at most one step per channel).
    const cv::Mat source(m_height, m_width, CV_8UC4, m_pixels.data());
    // Both matrices wrap existing memory. This one already has the size and type that resize
    // wants, so OpenCV writes into `out` instead of allocating a buffer of its own.
    cv::Mat scaled(height, width, CV_8UC4, out.data());
    cv::resize(source, scaled, scaled.size(), 0, 0, cv::INTER_LINEAR);
  }
  // The size changes just now, because Index and the sampling above still depended on the old one.
  m_width = width;
  m_height = height;
  m_pixels = std::move(out);
  Touch();
}

// Exchanges the pixel storage without copying. The caller's vector comes back with the former
// pixels, laid out for the former size, and its memory can be used for the next picture.
void Texture2D::SwapPixels(int width, int height, std::vector<Color32>& pixels) {
  CheckReadable();
  if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    throw std::invalid_argument(fmt::format("Texture2D: {} pixels for {} x {}", pixels.size(), width, height));
  m_pixels.swap(pixels);
  m_width = width;
  m_height = height;
  Touch();
}

// Grows one span of changed rows over [first, last). Two separate edits merge into everything
// between them: rows 2..3 and then 10..11 become 2..11.
void Texture2D::Touch(int first, int last) {
  m_dirty = true;
  first = std::max(first, 0), last = std::min(last, m_height);
  // A range that is empty after clipping adds no rows, though the texture is already marked dirty.
  if (first >= last) return;
  // First not below last means that nothing has been collected yet, so the new range is taken as
  // it stands rather than merged with the zeros.
  if (m_touchedFirst >= m_touchedLast) {
    m_touchedFirst = first, m_touchedLast = last;
  } else {
    m_touchedFirst = std::min(m_touchedFirst, first), m_touchedLast = std::max(m_touchedLast, last);
  }
}

// Returns the half-open span of rows changed after `version`; {0, 0} means none. A caller at
// version 5 with the texture at 7 gets the union of records 6 and 7. Whenever the records do not
// reach back far enough, the answer is every row.
std::pair<int, int> Texture2D::RowsChangedSince(uint64_t version) const {
  if (version >= m_version) return {0, 0};
  // The ring keeps the last kRowHistory versions; beyond that, older records have been
  // overwritten.
  if (m_version - version > kRowHistory) return {0, m_height};
  int first = m_height, last = 0;
  for (uint64_t v = version + 1; v <= m_version; ++v) {
    const Rows& rows = m_rowHistory[v % kRowHistory];
    // The slot must carry the very version looked for; another number means it holds no record of
    // this step, so the whole texture is reported.
    if (rows.version != v) return {0, m_height};
    if (rows.first < rows.last) first = std::min(first, rows.first), last = std::max(last, rows.last);
  }
  return first < last ? std::pair{first, last} : std::pair{0, 0};
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
  // Raised first, so that the batch is filed under the number that readers will compare with.
  ++m_version;
  // Rows written without a row range (whole-texture changes, writes through Pixels() or the stored
  // pixels) count as every row.
  const bool rowsKnown = !m_touchedAll && m_touchedFirst < m_touchedLast;
  // The version stored with the rows lets RowsChangedSince recognise a slot that belongs to a
  // different step.
  m_rowHistory[m_version % kRowHistory] = {m_version, rowsKnown ? m_touchedFirst : 0, rowsKnown ? m_touchedLast : m_height};
  m_touchedAll = false;
  // Starts an empty span, so the next batch does not inherit the rows of this one.
  m_touchedFirst = m_touchedLast = 0;
  m_dirty = false;
  // Passing false does not make the texture readable again; LoadImage and SetImage do that by
  // setting new content.
  if (makeNoLongerReadable) m_readable = false;
}

void Texture2D::FlipVertically() {
  CheckReadable();
  // Swaps row pairs from the outside in. With an odd height the middle row has no partner and
  // stays: 5 rows make 2 swaps.
  for (int y = 0; y < m_height / 2; ++y)
    std::swap_ranges(m_pixels.begin() + Index(0, y), m_pixels.begin() + Index(0, y) + m_width,
                     m_pixels.begin() + Index(0, m_height - 1 - y));
  Touch();
}

void Texture2D::FlipHorizontally() {
  CheckReadable();
  for (int y = 0; y < m_height; ++y) std::reverse(m_pixels.begin() + Index(0, y), m_pixels.begin() + Index(0, y) + m_width);
  Touch();
}

// Texture rows run bottom-up, image files top-down: the codecs take and give the rows in place.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  CheckReadable();
  return ImageCodec::EncodePng(reinterpret_cast<const uint8_t*>(m_pixels.data()), m_width, m_height,
                               ImageCodec::RowOrder::BottomUp);
}

// The quality is limited to 1..100, and the alpha channel is lost, as JPEG has none.
std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  CheckReadable();
  return ImageCodec::EncodeJpeg(reinterpret_cast<const uint8_t*>(m_pixels.data()), m_width, m_height,
                                ImageCodec::RowOrder::BottomUp, std::clamp(quality, 1, 100));
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
  // Decoded into new pixels first, so bad data leaves the texture as it was.
  std::vector<Color32> pixels;
  int width = 0, height = 0;
  // The decoder calls this once it knows the size. The rows then go straight into the new vector,
  // bottom row first as textures keep them.
  auto allocate = [&](int w, int h) {
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    return reinterpret_cast<uint8_t*>(pixels.data());
  };
  bool hasAlpha = false;
  try {
    // The leading bytes decide the format, not a name or an extension. Unknown data and decoding
    // errors both return false.
    if (ImageCodec::IsPng(bytes)) {
      hasAlpha = ImageCodec::DecodePng(bytes, ImageCodec::RowOrder::BottomUp, allocate);
    } else if (ImageCodec::IsJpeg(bytes)) {
      hasAlpha = ImageCodec::DecodeJpeg(bytes, ImageCodec::RowOrder::BottomUp, allocate);
    } else {
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  if (width < 1 || height < 1) return false;
  m_width = width;
  m_height = height;
  m_pixels = std::move(pixels);
  // Records whether the file had alpha; the pixels occupy four bytes each in either case.
  m_format = hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  // New content makes the texture readable again, until Apply takes that away at the caller's
  // wish.
  m_readable = true;
  Apply(true, markNonReadable);
  return true;
}

void Texture2D::SetImage(const ImageCodec::Image& img, bool markNonReadable) {
  // Same-sized images reuse the existing pixels, every one of which is overwritten below.
  if (m_width != img.width || m_height != img.height) Allocate(img.width, img.height);
  // Image rows run top-down and texture rows bottom-up, so the order is reversed: with height 3,
  // texture row 0 comes from image row 2. `img.rgba` has to hold width x height x 4 bytes.
  for (int y = 0; y < m_height; ++y)
    std::memcpy(m_pixels.data() + static_cast<size_t>(y) * m_width,
                img.rgba.data() + static_cast<size_t>(m_height - 1 - y) * m_width * 4, static_cast<size_t>(m_width) * 4);
  m_format = img.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  m_readable = true;
  Apply(true, markNonReadable);
}

// Copies a rectangle of the active target to (destX, destY). Fractions of the rectangle are cut
// off, so x = 10.9 starts at column 10.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
  CheckReadable();
  RenderTexture* rt = RenderTexture::Active();
  if (!rt) throw std::runtime_error("ReadPixels needs an active render texture");
  int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
  int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  std::span<const Color32> src = static_cast<const RenderTexture*>(rt)->Pixels();
  for (int row = 0; row < h; ++row) {
    int fy = sy + row, ty = destY + row;
    // Rows outside either texture are skipped instead of throwing, and columns likewise below; the
    // destination keeps its old pixels there.
    if (fy < 0 || fy >= rt->Height() || ty < 0 || ty >= m_height) continue;
    for (int col = 0; col < w; ++col) {
      int fx = sx + col, tx = destX + col;
      if (fx < 0 || fx >= rt->Width() || tx < 0 || tx >= m_width) continue;
      m_pixels[Index(tx, ty)] = src[static_cast<size_t>(fy) * rt->Width() + fx];
    }
  }
  Touch();
}

// Made at the first call and shared by everyone after that, so a change to it would show wherever
// it is used.
std::shared_ptr<Texture2D> Texture2D::WhiteTexture() {
  static auto tex = [] {
    auto t = std::make_shared<Texture2D>(4, 4);
    t->name = "White";
    t->Fill(Color32(255, 255, 255, 255));
    t->Apply();
    return t;
  }();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::BlackTexture() {
  static auto tex = [] {
    auto t = std::make_shared<Texture2D>(4, 4);
    t->name = "Black";
    // Alpha 255 makes this opaque black, unlike the transparent black of a newly allocated
    // texture.
    t->Fill(Color32(0, 0, 0, 255));
    t->Apply();
    return t;
  }();
  return tex;
}

}  // namespace engine
