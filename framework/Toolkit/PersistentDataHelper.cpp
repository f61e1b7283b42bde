/*
 * Turns a record's JSON text into file bytes and back, and does the file work that does not depend
 * on the record's type. A save goes through EncodeRecord, and its bytes may then go to
 * WriteInBackground; a load goes through ReadRecordText and DecodeRecord, with SetAside for
 * content that fails to decode. The functions share no state but the constant offset table, which
 * both scramble directions must use alike.
 */
#include "framework/Toolkit/PersistentDataHelper.h"

#include <array>
#include <filesystem>

#include "engine/io/BackgroundWrites.h"
#include "engine/io/Base64.h"
#include "engine/io/SaveFile.h"

namespace vta::persistent {
namespace {
// The offsets added to the bytes, by position, repeating.
constexpr std::array<uint8_t, 7> kOffsets = {5, 2, 9, 4, 7, 1, 6};
}  // namespace

void Scramble(std::vector<uint8_t>& bytes) {
  // The offsets restart every seven bytes: "ey" becomes 106, 123 (101 + 5, 121 + 2), and the
  // eighth byte gets 5 again.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(bytes[i] + kOffsets[i % kOffsets.size()]);
}

void Unscramble(std::vector<uint8_t>& bytes) {
  // The cast wraps modulo 256, which keeps this exact: 253 + 5 is stored as 2, and 2 - 5 gives 253
  // again.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(bytes[i] - kOffsets[i % kOffsets.size()]);
}

std::vector<uint8_t> EncodeRecord(const std::string& json) {
  const std::string base64 = engine::Base64::Encode(json);
  std::vector<uint8_t> bytes(base64.begin(), base64.end());
  Scramble(bytes);
  return bytes;
}

void WriteInBackground(const std::string& path, std::vector<uint8_t> bytes) {
  // The path is captured by value because the callback can run after the caller's string is gone.
  engine::Files::WriteAtomicInBackground(path, std::move(bytes), [path](const std::string& reason) {
    engine::Log::Error("The saved record " + path + " could not be saved (" + reason + "); the file is as it was");
  });
}

std::string DecodeRecord(std::vector<uint8_t> bytes) {
  Unscramble(bytes);
  // The view borrows from bytes, which must stay unchanged until decoding ends.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto json = engine::Base64::DecodeToString(text);
  if (!json) throw std::runtime_error("the content is not Base64 after unscrambling");
  return *json;
}

bool DeleteFile(const std::string& path, std::string& reason) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::filesystem::remove(path, ec);
  // A file that vanishes after the check still counts as deleted, since remove sets no error for
  // it.
  if (!ec) return true;
  reason = ec.message();
  return false;
}

std::string SetAside(const std::string& path, const std::string& reason) {
  const std::string aside = engine::Files::KeepAside(path, ".corrupt-");
  if (!aside.empty()) {
    engine::Log::Error("The saved record " + path + " could not be read (" + reason + "); it was kept as " +
                       aside + " and a new record is used");
    return aside;
  }
  engine::Log::Error("The saved record " + path + " could not be read (" + reason +
                     ") nor moved aside; a new record is used and the next save replaces the file");
  return {};
}

std::optional<std::string> ReadRecordText(const std::string& path, size_t maxBytes, bool& unread, std::string& readFrom) {
  engine::SaveFile file(path, "The saved record", maxBytes);
  std::optional<std::string> text = file.Read();
  unread = file.Unread();
  readFrom = file.ReadFrom();
  return text;
}

}  // namespace vta::persistent
