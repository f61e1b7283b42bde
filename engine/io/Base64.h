#pragma once
// Base64 (standard alphabet, with padding), as saved records and the server's tokens use it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Base64 {

std::string Encode(const uint8_t* data, size_t size);
inline std::string Encode(const std::vector<uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }
inline std::string Encode(std::string_view text) {
  return Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// nullopt when the text is not Base64: a character outside the alphabet, a length that is not a multiple
// of four, or misplaced padding. Line breaks and blanks are skipped.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);
std::optional<std::string> DecodeToString(std::string_view text);

}  // namespace engine::Base64
