#pragma once
// Bundle files for tests: zip archives written with libzip (entries stored uncompressed, so a test can
// find and change their bytes, unless made as large deflated ones), and small real pictures and sounds to
// put in them.

#include <cstdint>
#include <string>
#include <vector>

namespace vta::test {

struct ZipEntry {
  std::string name;
  std::string content;
  bool symlink = false;
  // When set, the entry is this many copies of the first byte of `content` (a space when empty), deflated
  // as they are made (never held whole): a small archive that inflates to a huge one.
  uint64_t inflatedSize = 0;
};

// Writes the archive (fails the test when libzip refuses).
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);
// The bytes of a zip archive of the entries.
std::string ZipBytes(const std::vector<ZipEntry>& entries);
// A PNG picture of that size.
std::string PngBytes(int width, int height);
// A mono 8 kHz WAV sound of that many samples.
std::string WavBytes(int samples);

}  // namespace vta::test
