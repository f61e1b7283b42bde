// PNG through libpng's simplified API, JPEG through libjpeg-turbo's classic API with its four-byte pixel
// formats, both handed the rows where they lie (top-down or bottom-up). libjpeg reports errors by
// calling error_exit; ours jumps back with longjmp, so the functions that call into libjpeg keep no C++
// objects of their own between setjmp and the calls (they write through pointers into the caller's).

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "engine/media/images/Texture2D.h"

namespace engine::ImageCodec {
namespace {
// Larger pictures are refused rather than allocated (a damaged or hostile header can claim any size).
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
}  // namespace

// The size is tested first, so data shorter than the eight signature bytes is never compared past
// its end.
bool IsPng(std::span<const uint8_t> bytes) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), sig, 8) == 0;
}

// Matches the start-of-image marker and the 0xFF that opens the next marker; what follows is left
// for the decoder to judge.
bool IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Reads the header, checks the size, asks `allocate` for width x height x 4 bytes and lets libpng
// write straight into them. Returns whether the file itself had alpha; failures throw
// std::runtime_error.
bool DecodePng(std::span<const uint8_t> bytes, RowOrder order, const Allocate& allocate) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    throw std::runtime_error(std::string("PNG decode failed: ") + png.message);
  // The product is taken in 64 bits, as two 32-bit sizes could wrap around and pass. The limit of
  // 2^28 pixels is 1 GiB of RGBA, and the test comes before `allocate` so that no such memory is
  // requested.
  if (static_cast<uint64_t>(png.width) * png.height > kMaxPixels) {
    png_image_free(&png);
    throw std::runtime_error("PNG decode failed: image too large");
  }
  // Must be read before the next line replaces the file's format with the one wanted for output.
  const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.format = PNG_FORMAT_RGBA;
  uint8_t* out = allocate(static_cast<int>(png.width), static_cast<int>(png.height));
  // Fits a signed 32-bit value because of the pixel limit: a single row of 2^28 pixels takes 2^30
  // bytes.
  const auto stride = static_cast<png_int_32>(png.width * 4);
  // A negative stride makes libpng store the picture's bottom row first in memory, while `out`
  // still points at the start of the buffer.
  if (!png_image_finish_read(&png, nullptr, out, order == RowOrder::BottomUp ? -stride : stride, nullptr)) {
    std::string msg = png.message;
    png_image_free(&png);
    throw std::runtime_error("PNG decode failed: " + msg);
  }
  return hasAlpha;
}

// Takes width x height tightly packed RGBA pixels; `order` says whether the first row in memory is
// the top or the bottom one.
std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height, RowOrder order) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  const auto stride = static_cast<png_int_32>(width * 4);
  // One compression pass into room for the worst case, then the bytes written are kept.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  // Plain new[] leaves the bytes unset, which spares clearing a worst-case buffer that libpng is
  // about to write.
  std::unique_ptr<uint8_t[]> room(new uint8_t[size]);
  // `size` goes in as the room available and comes back as the bytes written, so the copy below
  // takes just the encoded file.
  if (!png_image_write_to_memory(&png, room.get(), &size, 0, rgba, order == RowOrder::BottomUp ? -stride : stride,
                                 nullptr))
    throw std::runtime_error(std::string("PNG encode failed: ") + png.message);
  return std::vector<uint8_t>(room.get(), room.get() + size);
}

namespace {

// `mgr` has to stay the first member: libjpeg keeps a pointer to it, and OnJpegError casts that
// pointer back to the whole JpegError to reach the jump target and the text.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// while the cinfo that describes the error is still intact.
void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Swallows warnings and traces instead of printing them. Data that merely draws warnings therefore
// still decodes.
void OnJpegMessage(j_common_ptr /*cinfo*/, int /*level*/) {}

// Returns false with err->message set on failure. `allocate` gives the memory once the size is known;
// `rows` receives one pointer per row into it.
bool DecodeJpegRaw(const uint8_t* data, size_t size, bool bottomUp, const Allocate* allocate, JpegError* err,
                   std::vector<JSAMPROW>* rows) {
  jpeg_decompress_struct cinfo;
  // The error manager is installed before the create call, since creating the decompressor can
  // already report an error through it.
  cinfo.err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = OnJpegError;
  err->mgr.emit_message = OnJpegMessage;
  // The first pass returns 0 and goes on; a later longjmp from OnJpegError lands here with 1,
  // frees libjpeg's memory and reports failure with the message already filled in.
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // libjpeg reads from the caller's bytes without copying them, so they have to stay in place
  // until decoding ends.
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Set between reading the header, which chooses a default output format, and starting the
  // decompressor, which fixes it.
  cinfo.out_color_space = JCS_EXT_RGBA;  // the fourth byte comes out as 255
  jpeg_start_decompress(&cinfo);
  // The output size is settled by the start call, so this is where it can be tested, still ahead
  // of `allocate`. No jump is involved here, so message and cleanup are done by hand.
  if (static_cast<uint64_t>(cinfo.output_width) * cinfo.output_height > kMaxPixels) {
    std::snprintf(err->message, sizeof(err->message), "image of %u x %u pixels is too large", cinfo.output_width,
                  cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const size_t w = cinfo.output_width, h = cinfo.output_height;
  uint8_t* out = (*allocate)(static_cast<int>(w), static_cast<int>(h));
  rows->resize(h);
  // The row table does the flipping: with h = 3 and bottomUp, decoded row 0 (the top) goes to
  // memory row 2 and row 2 to memory row 0.
  for (size_t y = 0; y < h; ++y) (*rows)[y] = out + (bottomUp ? h - 1 - y : y) * w * 4;
  // One call may deliver fewer rows than asked for; output_scanline counts those done, so each
  // round resumes at the next pointer in the table.
  while (cinfo.output_scanline < cinfo.output_height)
    jpeg_read_scanlines(&cinfo, rows->data() + cinfo.output_scanline, cinfo.output_height - cinfo.output_scanline);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Compresses the rows in table order into memory that libjpeg provides through `buffer` and
// `size`. Both belong to the caller, so they are still reachable after a longjmp.
bool EncodeJpegRaw(JSAMPROW* rows, int width, int height, int quality, JpegError* err, unsigned char** buffer,
                   unsigned long* size) {
  jpeg_compress_struct cinfo;
  cinfo.err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = OnJpegError;
  err->mgr.emit_message = OnJpegMessage;
  if (setjmp(err->jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  // Has to precede jpeg_set_defaults, which derives the file's colour space and components from
  // it. The quality follows the defaults because they would overwrite its tables.
  cinfo.in_color_space = JCS_EXT_RGBX;  // the fourth byte is skipped
  jpeg_set_defaults(&cinfo);
  // TRUE keeps the quantization values within the baseline JPEG range, even at low quality.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height)
    jpeg_write_scanlines(&cinfo, rows + cinfo.next_scanline, cinfo.image_height - cinfo.next_scanline);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

// The row table lives here rather than in DecodeJpegRaw, so an error jump there cannot skip its
// destructor. The result is always false, as these pictures carry no alpha.
bool DecodeJpeg(std::span<const uint8_t> bytes, RowOrder order, const Allocate& allocate) {
  if (bytes.empty()) throw std::runtime_error("JPEG decode failed: no data");
  JpegError err{};
  std::vector<JSAMPROW> rows;
  if (!DecodeJpegRaw(bytes.data(), bytes.size(), order == RowOrder::BottomUp, &allocate, &err, &rows))
    throw std::runtime_error(std::string("JPEG decode failed: ") + err.message);
  return false;
}

std::vector<uint8_t> EncodeJpeg(const uint8_t* rgba, int width, int height, RowOrder order, int quality) {
  // A height of zero or less gives an empty table; libjpeg then rejects the size before reading a
  // row, and the function throws.
  std::vector<JSAMPROW> rows(static_cast<size_t>(std::max(0, height)));
  const size_t h = rows.size(), stride = static_cast<size_t>(width) * 4;
  // libjpeg's row type is not const, hence the cast; compression just reads the pixels. For
  // BottomUp the last row in memory comes first, since JPEG stores the top row first.
  for (size_t y = 0; y < h; ++y)
    rows[y] = const_cast<uint8_t*>(rgba) + (order == RowOrder::BottomUp ? h - 1 - y : y) * stride;
  JpegError err{};
  // A null pointer with size 0 asks libjpeg to allocate the output itself. It uses malloc, which
  // is why std::free and not delete releases it.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool ok = EncodeJpegRaw(rows.data(), width, height, quality, &err, &buffer, &size);
  std::vector<uint8_t> out;
  if (ok) out.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) throw std::runtime_error(std::string("JPEG encode failed: ") + err.message);
  return out;
}

namespace {
// Runs either decoder top-down into a new Image. The callback sizes `rgba` once the header is
// known, and the pointer it returns stays valid because the vector is not resized again.
Image DecodeToImage(std::span<const uint8_t> bytes, bool (*decode)(std::span<const uint8_t>, RowOrder, const Allocate&)) {
  Image img;
  img.hasAlpha = decode(bytes, RowOrder::TopDown, [&img](int w, int h) {
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return img.rgba.data();
  });
  return img;
}
}  // namespace

// The parameter type of DecodeToImage selects the three-argument overload, so this does not call
// itself.
Image DecodePng(std::span<const uint8_t> bytes) { return DecodeToImage(bytes, &DecodePng); }
Image DecodeJpeg(std::span<const uint8_t> bytes) { return DecodeToImage(bytes, &DecodeJpeg); }

// `rgba` must hold width x height x 4 bytes, top row first; neither encoder compares its length
// with the size.
std::vector<uint8_t> EncodePng(const Image& image) {
  return EncodePng(image.rgba.data(), image.width, image.height, RowOrder::TopDown);
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  return EncodeJpeg(image.rgba.data(), image.width, image.height, RowOrder::TopDown, quality);
}

}  // namespace engine::ImageCodec
