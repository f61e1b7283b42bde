#pragma once
// The RSA key pair of the registration flow: 512 bits, created on first use and shared, written in the
// XML key-value form (Modulus, Exponent, P, Q, DP, DQ, InverseQ, D; each the Base64 of a big-endian
// number). The server is given "Modulus,Exponent" and answers with a text sealed with PKCS#1 v1.5
// padding, which Decrypt opens.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vta {

class RsaEncoder {
 public:
  // The shared key pair as XML, private parts included.
  static std::string GetRsa();
  // "<Modulus text>,<Exponent text>" of the first elements of those names; a missing one gives an
  // empty side.
  static std::string ConvertToPublicKey(const std::string& xml);
  // Loads the pair from `xml` as the shared key (replacing the one made at first use) and decrypts.
  // nullopt, with an error logged, when the XML holds no usable private key or the bytes do not decrypt.
  static std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>& bytes, const std::string& xml);
};

}  // namespace vta
