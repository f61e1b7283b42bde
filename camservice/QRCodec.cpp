/*
 * Converts between pixel arrays in the texture's layout and code text through ZXing. Decode reads
 * the caller's pixels in place, and Write paints a bit matrix into a new array. Both flip the
 * rows, since ZXing counts them from the top.
 */
#include "camservice/QRCodec.h"

// Must stand before the ZXing headers, which read it to make Result::text() a UTF-8 std::string
// rather than a wide one.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <stdexcept>

namespace vta {

struct QRBarcodeReader::Hints {
  ZXing::DecodeHints value;
};

QRBarcodeReader::QRBarcodeReader() : m_hints(std::make_unique<Hints>()) {
  m_hints->value.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
  m_hints->value.setTryHarder(true);
}

// Defined here because unique_ptr can only delete Hints where that type is complete.
QRBarcodeReader::~QRBarcodeReader() = default;

std::optional<std::string> QRBarcodeReader::Decode(std::span<const engine::Color32> pixels, int width,
                                                   int height) const {
  if (width <= 0 || height <= 0) return std::nullopt;
  // Widened before multiplying, so a large size cannot overflow int.
  if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw std::invalid_argument("The frame holds fewer pixels than its size");
  }
  static_assert(sizeof(engine::Color32) == 4, "a colour is four bytes: r, g, b, a");
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
  // For 256 x 256 a row takes 1024 bytes, so the view starts at byte 261120 and steps by -1024.
  const int rowBytes = width * 4;
  // The last row in memory is the picture's top row: the view walks the rows backwards.
  ZXing::ImageView view(bytes + static_cast<size_t>(height - 1) * rowBytes, width, height, ZXing::ImageFormat::RGBX,
                        -rowBytes, 4);
  ZXing::Result result = ZXing::ReadBarcode(view, m_hints->value);
  if (!result.isValid()) return std::nullopt;
  return result.text();
}

std::vector<engine::Color32> QRBarcodeWriter::Write(const std::string& text) const {
  ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
  ZXing::BitMatrix matrix;
  try {
    matrix = writer.encode(text, m_width, m_height);
  } catch (const std::exception& error) {
    throw std::invalid_argument(std::string("The text does not fit a QR code: ") + error.what());
  }
  std::vector<engine::Color32> pixels(static_cast<size_t>(m_width) * m_height, engine::Color32{255, 255, 255, 255});
  // The smaller bound keeps the loops inside both the matrix and the array; pixels beyond the
  // matrix stay white.
  const int w = std::min(m_width, matrix.width());
  const int h = std::min(m_height, matrix.height());
  for (int y = 0; y < h; ++y) {
    // Matrix row 0 is the top: the texture's last row.
    engine::Color32* row = pixels.data() + static_cast<size_t>(m_height - 1 - y) * m_width;
    for (int x = 0; x < w; ++x)
      if (matrix.get(x, y)) row[x] = engine::Color32{0, 0, 0, 255};
  }
  return pixels;
}

}  // namespace vta
