#pragma once
// Seals a text as the app server does for a pending registration: RSA with PKCS#1 v1.5 padding under the
// public key the client sent, in its "Modulus,Exponent" form (both Base64, big-endian).

#include <cstdint>
#include <string>
#include <vector>

namespace vta::test {

// Empty when the key cannot be read or the text does not fit.
std::vector<uint8_t> SealWithPublicKey(const std::string& modulusCommaExponent, const std::string& text);

}  // namespace vta::test
