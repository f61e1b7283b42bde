/*
 * Reduces texts to ASCII and turns them into the digest strings sent to the server. Both digests
 * pass through ToAscii and Hex, so a change in either alters every signature and password hash.
 */
#include "services/ServiceHash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>

#include "engine/io/Base64.h"

namespace vta::ServiceHash {
namespace {

std::string Hex(const unsigned char* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

}  // namespace

std::string ToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte gives the sequence length; 0 marks a stray continuation byte or an impossible
    // lead.
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = len != 0 && i + len <= text.size();
    for (size_t k = 1; valid && k < len; ++k)
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out += '?';
      // Only the bad byte is skipped, so the bytes after it are judged afresh: E2 28 A1 becomes
      // "?(?".
      ++i;
      continue;
    }
    out += '?';
    i += len;
  }
  return out;
}

std::string ComputeHmac(std::string_view input, std::string_view key) {
  const std::string k = ToAscii(key);
  const std::string in = ToAscii(input);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha1(), k.data(), static_cast<int>(k.size()), reinterpret_cast<const unsigned char*>(in.data()), in.size(),
       digest, &size);
  // Base64 is applied to the hex text, not to the 20 raw bytes, which would give 28 characters
  // instead of 56.
  return engine::Base64::Encode(Hex(digest, size));
}

std::string ToMD5Hash(std::string_view input) {
  const std::string in = ToAscii(input);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(in.data(), in.size(), digest, &size, EVP_md5(), nullptr);
  return Hex(digest, size);
}

}  // namespace vta::ServiceHash
