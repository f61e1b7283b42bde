// PNG through libpng's simplified API, JPEG through libjpeg-turbo's classic API. libjpeg reports errors by
// calling error_exit; ours jumps back with longjmp, so the functions that call into libjpeg keep no C++
// objects of their own between setjmp and the calls (they write through pointers into the caller's).

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "engine/media/Texture2D.h"

namespace engine::ImageCodec {
namespace {
// Larger pictures are refused rather than allocated (a damaged or hostile header can claim any size).
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
}  // namespace

// Compares the signature alone; the length is tested first so memcmp never reads past short input.
bool IsPng(std::span<const uint8_t> bytes) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), sig, 8) == 0;
}

// Matches the start-of-image marker and the first byte of the marker after it.
bool IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Works in two stages: begin_read parses the header and fills in size and format, finish_read
// converts the pixels into our buffer. Failures are thrown as runtime_error.
Image DecodePng(std::span<const uint8_t> bytes) {
  png_image png;
  // libpng requires the structure zeroed and its version set before the first call.
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    throw std::runtime_error(std::string("PNG decode failed: ") + png.message);
  // Checked before the buffer is allocated, in 64 bits because a 32-bit product of 65536 x 65536
  // would wrap to 0.
  if (static_cast<uint64_t>(png.width) * png.height > kMaxPixels) {
    png_image_free(&png);
    throw std::runtime_error("PNG decode failed: image too large");
  }
  Image img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  // Must be read before the next line overwrites the file's own format, after which the flag would
  // be set for every picture.
  img.hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.format = PNG_FORMAT_RGBA;
  img.rgba.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means tightly packed rows, matching the size computed above.
  if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
    std::string msg = png.message;
    png_image_free(&png);
    throw std::runtime_error("PNG decode failed: " + msg);
  }
  return img;
}

// Writes RGBA whatever hasAlpha says, and needs width * height * 4 bytes in image.rgba. The first
// write has no buffer and only reports the size; the second fills one of that size.
std::vector<uint8_t> EncodePng(const Image& image) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encode failed: ") + png.message);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encode failed: ") + png.message);
  // The second write stores the length actually used in size.
  out.resize(size);
  return out;
}

namespace {

// `mgr` must stay the first member: libjpeg holds a pointer to it, and OnJpegError casts that
// pointer back to the whole structure.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, and its default ends the process. The text is
// formatted before the jump, while cinfo is still valid.
void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Discards warnings and trace messages, so data libjpeg can recover from decodes without any
// notice.
void OnJpegMessage(j_common_ptr /*cinfo*/, int /*level*/) {}

// Returns false with err->message set on failure. `out` receives RGB rows, top first.
bool DecodeJpegRaw(const uint8_t* data, size_t size, JpegError* err, std::vector<uint8_t>* out, int* width,
                   int* height) {
  jpeg_decompress_struct cinfo;
  // Fills in the default handlers, so our two replacements must come after it.
  cinfo.err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = OnJpegError;
  err->mgr.emit_message = OnJpegMessage;
  // Set before the calls that can fail; an error in any of them resumes here with a nonzero
  // result.
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Goes between reading the header, which picks a default output format, and starting
  // decompression, which fixes it.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (static_cast<uint64_t>(cinfo.output_width) * cinfo.output_height > kMaxPixels) {
    // libjpeg has raised no error here, so the message is written by hand for DecodeJpeg to
    // report.
    std::snprintf(err->message, sizeof(err->message), "image of %u x %u pixels is too large", cinfo.output_width,
                  cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  *width = static_cast<int>(cinfo.output_width);
  *height = static_cast<int>(cinfo.output_height);
  out->resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // libjpeg advances output_scanline as it reads, so the row address is recomputed each time: at
    // width 100, row 2 starts at byte 600.
    JSAMPROW row = out->data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool EncodeJpegRaw(const uint8_t* rgb, int width, int height, int quality, JpegError* err, unsigned char** buffer,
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
  // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed; it outlives
  // the compressor and belongs to the caller.
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space set beforehand, and resets the quantization tables, so the quality has to
  // be set afterwards.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The cast only satisfies libjpeg's non-const row type; compression reads the rows without
    // changing them.
    JSAMPROW row = const_cast<uint8_t*>(rgb) + static_cast<size_t>(cinfo.next_scanline) * width * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

// Keeps the vectors on this side of the call, outside the function that longjmp returns to, and
// turns its false result into an exception.
Image DecodeJpeg(std::span<const uint8_t> bytes) {
  JpegError err{};
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (bytes.empty() || !DecodeJpegRaw(bytes.data(), bytes.size(), &err, &rgb, &w, &h))
    throw std::runtime_error(std::string("JPEG decode failed: ") + (bytes.empty() ? "no data" : err.message));
  Image img;
  img.width = w;
  img.height = h;
  img.hasAlpha = false;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  // Spreads three bytes into four: pixel 1 moves from bytes 3-5 to 4-6, and byte 7 becomes opaque
  // alpha.
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    img.rgba[i * 4 + 0] = rgb[i * 3 + 0];
    img.rgba[i * 4 + 1] = rgb[i * 3 + 1];
    img.rgba[i * 4 + 2] = rgb[i * 3 + 2];
    img.rgba[i * 4 + 3] = 255;
  }
  return img;
}

// JPEG has no alpha, so it is dropped without blending: a transparent pixel shows whatever colour
// it stores.
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i) {
    rgb[i * 3 + 0] = image.rgba[i * 4 + 0];
    rgb[i * 3 + 1] = image.rgba[i * 4 + 1];
    rgb[i * 3 + 2] = image.rgba[i * 4 + 2];
  }
  JpegError err{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool ok = EncodeJpegRaw(rgb.data(), image.width, image.height, quality, &err, &buffer, &size);
  std::vector<uint8_t> out;
  // Copied into the vector before the malloc'd buffer is released.
  if (ok) out.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) throw std::runtime_error(std::string("JPEG encode failed: ") + err.message);
  return out;
}

}  // namespace engine::ImageCodec
