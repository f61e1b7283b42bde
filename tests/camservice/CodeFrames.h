#pragma once
// Camera pictures that hold a code, drawn with zxing-cpp's own writer: a white 640 x 480 frame with the
// code in the middle, top row first (as a camera delivers it), optionally mirrored left to right.

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <string>

#include "engine/media/images/Texture2D.h"

namespace vta::test {

inline engine::ImageCodec::Image CodeFrame(ZXing::BarcodeFormat format, const std::string& text, bool mirrored = false,
                                           int side = 360, int width = 640, int height = 480) {
  ZXing::MultiFormatWriter writer(format);
  writer.setMargin(4);
  const int codeHeight = format == ZXing::BarcodeFormat::Code128 ? side / 3 : side;
  ZXing::BitMatrix matrix = writer.encode(text, side, codeHeight);
  engine::ImageCodec::Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  const int left = (width - matrix.width()) / 2;
  const int top = (height - matrix.height()) / 2;
  for (int y = 0; y < matrix.height(); ++y) {
    for (int x = 0; x < matrix.width(); ++x) {
      if (!matrix.get(mirrored ? matrix.width() - 1 - x : x, y)) continue;
      uint8_t* px = &image.rgba[(static_cast<size_t>(top + y) * width + left + x) * 4];
      px[0] = px[1] = px[2] = 0;
    }
  }
  return image;
}

}  // namespace vta::test
