#include "tests/support/BundleFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include "engine/audio/AudioClip.h"
#include "engine/io/Files.h"
#include "engine/media/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr) << path;
  for (const ZipEntry& e : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // the entries must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << e.name;
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    // The Unix mode sits in the upper 16 bits of the attributes; S_IFLNK there marks the entry as
    // a link.
    if (e.symlink)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

std::string ZipBytes(const std::vector<ZipEntry>& entries) {
  const std::string dir = MakeTempDir("zip");
  const std::string path = dir + "/bundle.zip";
  WriteZip(path, entries);
  // A failed assertion in WriteZip returns only from WriteZip, so this line still runs and gives
  // an empty string if there is no file.
  std::string bytes = engine::Files::ReadText(path).value_or("");
  engine::Files::DeleteTree(dir);
  return bytes;
}

std::string PngBytes(int width, int height) {
  engine::Texture2D texture(width, height);
  std::vector<uint8_t> png = texture.EncodeToPNG();
  return std::string(png.begin(), png.end());
}

std::string WavBytes(int samples) {
  std::vector<uint8_t> wav = engine::AudioClip::Create("sound", samples, 1, 8000)->EncodeToWav();
  return std::string(wav.begin(), wav.end());
}

}  // namespace vta::test
