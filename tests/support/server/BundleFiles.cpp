/*
 * Builds test archives, pictures and sounds as byte strings by way of the real encoders. WriteZip
 * hands libzip one source per entry: a plain buffer, or the ReadRepeated callback for entries too
 * large to hold. ZipBytes goes through a temporary file and removes it again.
 */
#include "tests/support/server/BundleFiles.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <zip.h>

#include "engine/audio/AudioClip.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {

namespace {

// A libzip source of `size` bytes repeating `pattern`, made as they are read.
struct RepeatedBytes {
  std::string pattern;
  uint64_t size = 0;
  uint64_t offset = 0;
};

// The callback libzip drives for a generated entry; `state` is the RepeatedBytes made in WriteZip.
zip_int64_t ReadRepeated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* r = static_cast<RepeatedBytes*>(state);
  switch (command) {
    // Rewinds, so the source gives the same bytes each time it is opened.
    case ZIP_SOURCE_OPEN: r->offset = 0; return 0;
    case ZIP_SOURCE_READ: {
      // At the end of the data this is 0, which libzip takes as end of file.
      const uint64_t n = std::min<uint64_t>(length, r->size - r->offset);
      auto* out = static_cast<char*>(data);
      const size_t period = r->pattern.size();
      for (uint64_t done = 0; done < n;) {
        const size_t at = static_cast<size_t>((r->offset + done) % period);
        // Copies up to the end of the pattern, then starts over. With a 65536 byte pattern at
        // offset 65000, a read of 1000 copies 536 bytes and then 464.
        const size_t run = static_cast<size_t>(std::min<uint64_t>(period - at, n - done));
        std::memcpy(out + done, r->pattern.data() + at, run);
        done += run;
      }
      r->offset += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = r->size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    // libzip sends this when it drops the source, so the state is owned by the source and is not
    // freed elsewhere.
    case ZIP_SOURCE_FREE: delete r; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return 0;
  }
}

}  // namespace

// The ASSERT macros return from this function alone, so a caller goes on after a failure.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr) << path;
  for (const ZipEntry& e : entries) {
    // The buffer source does not copy the content (last argument 0), so `entries` must stay alive
    // until zip_close.
    zip_source_t* source =
        e.inflatedSize > 0
            ? zip_source_function(archive, ReadRepeated,
                                  new RepeatedBytes{std::string(64 << 10, e.content.empty() ? ' ' : e.content[0]), e.inflatedSize})
            : zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0) << e.name;
    if (e.inflatedSize > 0)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    else
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    // The upper 16 bits of the attributes hold the Unix mode, here 0xA1FF0000 for a symbolic link
    // with all permissions.
    if (e.symlink)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  // The sources are read and the file written here, not when the entries are added.
  ASSERT_EQ(zip_close(archive), 0);
}

std::string ZipBytes(const std::vector<ZipEntry>& entries) {
  const std::string dir = MakeTempDir("zip");
  const std::string path = dir + "/bundle.zip";
  WriteZip(path, entries);
  // An archive that could not be read back gives an empty string.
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
  // At 8000 samples a second, 8000 samples make one second of sound.
  std::vector<uint8_t> wav = engine::AudioClip::Create("sound", samples, 1, 8000)->EncodeToWav();
  return std::string(wav.begin(), wav.end());
}

}  // namespace vta::test
