#pragma once
// The digests the app server speaks: the HMAC-SHA1 signature of device and session tokens, and the MD5
// form of passwords. Texts are taken as ASCII: every character outside ASCII counts as "?".

#include <string>
#include <string_view>

namespace vta::ServiceHash {

// The text as the ASCII bytes the server hashes (UTF-8 decoded; each character outside ASCII becomes one
// "?", also one beyond U+FFFF; each invalid byte becomes "?").
std::string ToAscii(std::string_view text);

// HMAC-SHA1 keyed with `key` over `input`; the 20-byte digest as 40 lower-case hex digits, and those 40
// characters in Base64 (56 characters ending in "==").
std::string ComputeHmac(std::string_view input, std::string_view key);

// MD5 as 32 lower-case hex digits.
std::string ToMD5Hash(std::string_view input);

}  // namespace vta::ServiceHash
