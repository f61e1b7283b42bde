/*
 * Turns a comma-separated Base64 key and a text into RSA ciphertext. Both key halves become big
 * numbers, are packed into an OpenSSL parameter list and imported as a public key, which then
 * encrypts the text in one block. A failure on the way leaves the result empty.
 */
#include "tests/support/server/RsaSeal.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "engine/io/Base64.h"

namespace vta::test {

std::vector<uint8_t> SealWithPublicKey(const std::string& modulusCommaExponent, const std::string& text) {
  const size_t comma = modulusCommaExponent.find(',');
  if (comma == std::string::npos) return {};
  auto modulus = engine::Base64::Decode(modulusCommaExponent.substr(0, comma));
  auto exponent = engine::Base64::Decode(modulusCommaExponent.substr(comma + 1));
  if (!modulus || !exponent) return {};
  BIGNUM* n = BN_bin2bn(modulus->data(), static_cast<int>(modulus->size()), nullptr);
  BIGNUM* e = BN_bin2bn(exponent->data(), static_cast<int>(exponent->size()), nullptr);
  OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
  OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n);
  OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e);
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  EVP_PKEY* key = nullptr;
  EVP_PKEY_CTX* enc = nullptr;
  std::vector<uint8_t> sealed;
  // Each step needs the one before it, so the chain stops at the first failure and sealed stays
  // empty.
  if (EVP_PKEY_fromdata_init(ctx) > 0 && EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) > 0 &&
      (enc = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr)) && EVP_PKEY_encrypt_init(enc) > 0 &&
      EVP_PKEY_CTX_set_rsa_padding(enc, RSA_PKCS1_PADDING) > 0) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    size_t outLen = 0;
    // The first call, without a buffer, only asks for the size. PKCS#1 v1.5 padding takes at least
    // 11 bytes, so a 256-byte modulus holds at most 245 bytes of text.
    if (EVP_PKEY_encrypt(enc, nullptr, &outLen, in, text.size()) > 0) {
      sealed.resize(outLen);
      if (EVP_PKEY_encrypt(enc, sealed.data(), &outLen, in, text.size()) > 0) {
        sealed.resize(outLen);
      } else {
        sealed.clear();
      }
    }
  }
  // OpenSSL's free functions accept null, so a key or context that was not reached needs no check.
  EVP_PKEY_CTX_free(enc);
  EVP_PKEY_free(key);
  EVP_PKEY_CTX_free(ctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(bld);
  BN_free(n);
  BN_free(e);
  return sealed;
}

}  // namespace vta::test
