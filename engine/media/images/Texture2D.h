#pragma once
// Textures: RGBA8 pixel grids with the engine's conventions (x to the right, y upwards, so row 0 is the
// bottom row). Texture2D adds pixel access, resampling and PNG/JPEG coding (libpng, libjpeg-turbo).
// Textures are assets shared through std::shared_ptr.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The engine keeps every texture's pixels as RGBA8; the format is what a texture was asked to be.
// RGBA4444 and RGBAFloat name device formats that the engine does not keep exactly (SystemInfo).
enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8, RGBA4444, RGBAFloat };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// What the graphics device keeps for a texture (its texture object, a render target's buffers). Made by
// the device on first use and freed with the texture; a copy of a texture starts without one.
class GpuTexture {
 public:
  virtual ~GpuTexture() = default;
};

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height);
  virtual ~Texture() = default;
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Vector2 TexelSize() const;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  // The pixels, bottom row first, four bytes (r, g, b, a) each. A render texture first fetches what was
  // drawn into it; taking them writable marks them to be sent back before the next draw.
  std::span<Color32> Pixels() {
    SyncPixels();
    PixelsWritten();
    return m_pixels;
  }
  std::span<const Color32> Pixels() const {
    SyncPixels();
    return m_pixels;
  }

  // The device's side of this texture (for the device only).
  GpuTexture* Gpu() const { return m_gpu.object.get(); }
  void SetGpu(std::unique_ptr<GpuTexture> gpu) const { m_gpu.object = std::move(gpu); }
  // The pixels as stored, without fetching (for the device only).
  std::span<Color32> StoredPixels() const { return m_pixels; }
  // Counts changes of content that the device must upload again.
  virtual uint64_t ContentVersion() const { return 0; }
  // The rows [first, last) whose content changed after `version` (one the device uploaded earlier): the
  // device sends only those. All rows when it cannot tell.
  virtual std::pair<int, int> RowsChangedSince(uint64_t /*version*/) const { return {0, m_height}; }

 protected:
  virtual void SyncPixels() const {}
  virtual void PixelsWritten() {}

  void Allocate(int width, int height);
  int Index(int x, int y) const { return y * m_width + x; }
  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  // Maps a coordinate outside the texture into it by the wrap mode.
  int WrapCoord(int v, int size) const;

  int m_width = 0;
  int m_height = 0;
  mutable std::vector<Color32> m_pixels;

 private:
  // Copies of a texture do not share the device's objects.
  struct GpuSlot {
    std::unique_ptr<GpuTexture> object;
    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) {
      object.reset();
      return *this;
    }
  };
  mutable GpuSlot m_gpu;
};

namespace ImageCodec {
struct Image;
}

class Texture2D : public Texture {
 public:
  // A texture of the given size, all pixels transparent black. Sizes below 1 become 1.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
  Texture2D() : Texture2D(2, 2) {}

  TextureFormat Format() const { return m_format; }
  bool MipChain() const { return m_mipChain; }
  bool IsReadable() const { return m_readable; }

  // Single pixels. Coordinates outside the texture are wrapped by `wrapMode` when read and ignored when
  // written.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Bilinear read at normalized coordinates (0..1 over the texture).
  Color GetPixelBilinear(float u, float v) const;
  void SetPixel(int x, int y, const Color& color);
  void SetPixel32(int x, int y, Color32 color);

  // Whole texture or a block (row by row, bottom row first). A block must lie inside the texture and the
  // array must hold exactly width * height values; otherwise std::out_of_range / std::invalid_argument.
  std::vector<Color> GetPixels() const;
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  std::vector<Color32> GetPixels32() const;
  std::vector<Color32> GetPixels32(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels(std::span<const Color> colors);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  void SetPixels32(std::span<const Color32> colors);
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);
  // Fills every pixel with one colour.
  void Fill(Color32 color);

  // The raw bytes (r, g, b, a per pixel, bottom row first) and their replacement (size must match).
  std::vector<uint8_t> GetRawTextureData() const;
  void LoadRawTextureData(std::span<const uint8_t> bytes);

  // Changes the size; the content is cleared to transparent black.
  bool Resize(int width, int height);
  bool Resize(int width, int height, TextureFormat format, bool mipChain);
  // Resamples the content to a new size (point or bilinear).
  void Scale(int width, int height, FilterMode mode = FilterMode::Bilinear);
  // Takes `pixels` (width * height of them, else std::invalid_argument) as the new size and content without
  // copying them; `pixels` then holds the old content.
  void SwapPixels(int width, int height, std::vector<Color32>& pixels);

  // Uploads changes to the graphics side. Headless there is none: Apply records that the pixels were
  // uploaded (Version() counts uploads) and may make the texture unreadable.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  uint64_t Version() const { return m_version; }
  uint64_t ContentVersion() const override { return m_version; }
  std::pair<int, int> RowsChangedSince(uint64_t version) const override;
  // For a writer through StoredPixels(): the rows [first, last) it changed, so that only they are sent.
  void RowsWritten(int first, int last) { Touch(first, last); }
  bool HasPendingChanges() const { return m_dirty; }

  void FlipVertically();
  void FlipHorizontally();

  // PNG keeps alpha; JPEG drops it (quality 1..100, clamped). Throw std::runtime_error when coding fails.
  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
  // Decodes PNG or JPEG bytes into this texture, taking their size. On bad data returns false and leaves
  // the texture as it was. `markNonReadable` is the same flag as in Apply.
  bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);
  // Takes a decoded image (top row first) and its size.
  void SetImage(const ImageCodec::Image& image, bool markNonReadable = false);

  // Copies a block of pixels from the active render texture (RenderTexture::Active()) to (destX, destY).
  // Parts of the block outside either texture are skipped.
  void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

  // A 4 x 4 texture of one colour, shared.
  static std::shared_ptr<Texture2D> WhiteTexture();
  static std::shared_ptr<Texture2D> BlackTexture();

 private:
  void CheckReadable() const;
  void CheckBlock(int x, int y, int w, int h) const;
  // A change of every row, or of the rows [first, last) alone.
  void Touch() {
    m_dirty = true;
    m_touchedAll = true;
  }
  void Touch(int first, int last);
  // Writes through Pixels() are not followed row by row.
  void PixelsWritten() override { Touch(); }

  TextureFormat m_format = TextureFormat::RGBA32;
  bool m_mipChain = false;
  bool m_readable = true;
  bool m_dirty = false;
  uint64_t m_version = 0;
  // The rows changed since the last Apply, and those each of the last few Applies sent (so the device can
  // send only what changed since the version it holds).
  bool m_touchedAll = false;
  int m_touchedFirst = 0, m_touchedLast = 0;
  struct Rows {
    uint64_t version = 0;
    int first = 0, last = 0;
  };
  static constexpr int kRowHistory = 4;
  Rows m_rowHistory[kRowHistory];
};

// Image coding without a texture: RGBA8 rows, top row first (as image files store them) unless asked
// for bottom-up rows (as textures keep them). The row order is handed to the codec libraries, so no path
// copies the pixels on the way in or out.
namespace ImageCodec {
enum class RowOrder { TopDown, BottomUp };
// The memory for a decoded picture, asked for once its size is known: room for width * height * 4 bytes.
using Allocate = std::function<uint8_t*(int width, int height)>;

struct Image {
  int width = 0;
  int height = 0;
  bool hasAlpha = true;
  std::vector<uint8_t> rgba;  // width * height * 4
};
bool IsPng(std::span<const uint8_t> bytes);
bool IsJpeg(std::span<const uint8_t> bytes);
// Throw std::runtime_error with the codec's message on bad data.
Image DecodePng(std::span<const uint8_t> bytes);
Image DecodeJpeg(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodePng(const Image& image);
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality);
// The same on rows in memory (`rgba` holds width * height * 4 bytes, the first row in memory first).
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height, RowOrder order);
std::vector<uint8_t> EncodeJpeg(const uint8_t* rgba, int width, int height, RowOrder order, int quality);
// Decode into memory from `allocate`; return whether the picture has alpha.
bool DecodePng(std::span<const uint8_t> bytes, RowOrder order, const Allocate& allocate);
bool DecodeJpeg(std::span<const uint8_t> bytes, RowOrder order, const Allocate& allocate);
}  // namespace ImageCodec

}  // namespace engine
