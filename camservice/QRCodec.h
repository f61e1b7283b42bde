#pragma once
// The camera service's barcode reader and writer, on zxing-cpp. The reader looks for QR codes and
// Data Matrix codes only, trying harder; it reads a picture in the texture's layout (32-bit colours,
// bottom row first), as the camera modules hand their frames over. The writer draws QR codes.
//
//   QRBarcodeReader reader;
//   std::optional<std::string> text = reader.Decode(pixels, width, height);
//   std::vector<engine::Color32> code = QRBarcodeWriter(256, 256).Write("http://qr.example/dailyqrcode");

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace vta {

class QRBarcodeReader {
 public:
  QRBarcodeReader();
  ~QRBarcodeReader();
  QRBarcodeReader(const QRBarcodeReader&) = delete;
  QRBarcodeReader& operator=(const QRBarcodeReader&) = delete;

  // The text of the code found in a `width` x `height` picture, bottom row first; none when there is no
  // code. Throws std::invalid_argument when `pixels` is smaller than the picture.
  std::optional<std::string> Decode(std::span<const engine::Color32> pixels, int width, int height) const;

 private:
  struct Hints;
  std::unique_ptr<Hints> m_hints;
};

class QRBarcodeWriter {
 public:
  QRBarcodeWriter(int width, int height) : m_width(width), m_height(height) {}

  // A `width` x `height` QR code of `text` in the texture's layout (bottom row first): black modules on
  // white. Throws std::invalid_argument when the text does not fit a QR code.
  std::vector<engine::Color32> Write(const std::string& text) const;

  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  int m_width;
  int m_height;
};

}  // namespace vta
