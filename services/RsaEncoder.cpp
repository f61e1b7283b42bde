/*
 * Makes, exports, imports and uses one RSA key pair held in a process-wide Shared object. GetRsa
 * creates the pair if there is none and writes it as XML; ConvertToPublicKey cuts the public part
 * out of such XML as plain text; Decrypt reads XML back, makes it the shared pair and opens the
 * data with it. GetRsa and Decrypt hold the shared mutex throughout, because Decrypt replaces the
 * key that GetRsa may be reading.
 */
#include "services/RsaEncoder.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"

namespace vta {
namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CtxFree {
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
// Clears the number's memory before freeing it, since these holders also carry the private parts.
struct BnFree {
  void operator()(BIGNUM* p) const { BN_clear_free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, CtxFree>;
using BnPtr = std::unique_ptr<BIGNUM, BnFree>;

// key may be touched only while mutex is held. It is null until the first GetRsa or successful
// import.
struct Shared {
  std::mutex mutex;
  PkeyPtr key;
};

Shared& S() {
  static Shared s;
  return s;
}

PkeyPtr Generate() {
  CtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), 512) <= 0 ||
      EVP_PKEY_generate(ctx.get(), &raw) <= 0)
    return nullptr;
  return PkeyPtr(raw);
}

// The first element of that name: its text, or nullopt.
std::optional<std::string> ElementText(const std::string& xml, const std::string& name) {
  size_t pos = 0;
  while ((pos = xml.find("<" + name, pos)) != std::string::npos) {
    size_t after = pos + 1 + name.size();
    // The character after the name must end it. ToXml writes DP and DQ before D, so a search for
    // "D" meets "<DP>" first; the 'P' rejects it and the search goes on.
    if (after < xml.size() && (xml[after] == '>' || xml[after] == ' ' || xml[after] == '\t' || xml[after] == '\n' ||
                               xml[after] == '\r' || xml[after] == '/')) {
      size_t close = xml.find('>', after);
      if (close == std::string::npos) return std::nullopt;
      // A self-closing element such as <P/> counts as present but empty, unlike a missing one,
      // which gives nullopt.
      if (xml[close - 1] == '/') return std::string();
      size_t end = xml.find("</" + name, close + 1);
      if (end == std::string::npos) return std::nullopt;
      std::string text = xml.substr(close + 1, end - close - 1);
      size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
      return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    }
    pos = after;
  }
  return std::nullopt;
}

// Writes the number big-endian with leading zeros up to padTo bytes; a padTo below its own size
// has no effect. The exponent 65537 with padTo 0 is the bytes 01 00 01, or "AQAB".
std::string BnToBase64(const BIGNUM* bn, int padTo) {
  int size = BN_num_bytes(bn);
  int len = padTo > size ? padTo : size;
  std::vector<uint8_t> bytes(static_cast<size_t>(len));
  BN_bn2binpad(bn, bytes.data(), len);
  return engine::Base64::Encode(bytes);
}

std::string ToXml(EVP_PKEY* key) {
  // names and tags run in parallel, and the padding below depends on the index, so reordering one
  // list means changing all three.
  const char* names[] = {OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,         OSSL_PKEY_PARAM_RSA_FACTOR1,
                         OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1, OSSL_PKEY_PARAM_RSA_EXPONENT2,
                         OSSL_PKEY_PARAM_RSA_COEFFICIENT1, OSSL_PKEY_PARAM_RSA_D};
  const char* tags[] = {"Modulus", "Exponent", "P", "Q", "DP", "DQ", "InverseQ", "D"};
  BIGNUM* n = nullptr;
  EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n);
  BnPtr nHold(n);
  const int modulusBytes = n ? BN_num_bytes(n) : 0;
  std::string xml = "<RSAKeyValue>";
  for (int i = 0; i < 8; ++i) {
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(key, names[i], &bn) <= 0 || !bn) continue;
    BnPtr hold(bn);
    // Modulus and D take the full modulus length, the exponent its natural length and the other
    // five half, rounded up. For 512 bits that is 64 and 32 bytes, so a 31-byte P gets one leading
    // zero.
    int pad = i == 0 || i == 7 ? modulusBytes : i == 1 ? 0 : (modulusBytes + 1) / 2;
    xml += "<" + std::string(tags[i]) + ">" + BnToBase64(bn, pad) + "</" + tags[i] + ">";
  }
  return xml + "</RSAKeyValue>";
}

// Null stands alike for a missing element, an empty one and text that is not Base64.
BnPtr ReadNumber(const std::string& xml, const char* tag) {
  auto text = ElementText(xml, tag);
  if (!text || text->empty()) return nullptr;
  auto bytes = engine::Base64::Decode(*text);
  if (!bytes || bytes->empty()) return nullptr;
  return BnPtr(BN_bin2bn(bytes->data(), static_cast<int>(bytes->size()), nullptr));
}

PkeyPtr FromXml(const std::string& xml, bool needPrivate) {
  BnPtr n = ReadNumber(xml, "Modulus"), e = ReadNumber(xml, "Exponent");
  if (!n || !e) return nullptr;
  BnPtr d = ReadNumber(xml, "D"), p = ReadNumber(xml, "P"), q = ReadNumber(xml, "Q");
  BnPtr dp = ReadNumber(xml, "DP"), dq = ReadNumber(xml, "DQ"), qi = ReadNumber(xml, "InverseQ");
  // The private exponent is the one private part that is required.
  if (needPrivate && !d) return nullptr;
  std::unique_ptr<OSSL_PARAM_BLD, void (*)(OSSL_PARAM_BLD*)> bld(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
  if (!bld) return nullptr;
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get());
  int selection = EVP_PKEY_PUBLIC_KEY;
  if (needPrivate) {
    selection = EVP_PKEY_KEYPAIR;
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, d.get());
    // The primes and their derived values speed up decryption but are not needed for it, so they
    // are passed all together or not at all.
    if (p && q && dp && dq && qi) {
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, p.get());
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, q.get());
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, dp.get());
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, dq.get());
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, qi.get());
    }
  }
  // The builder keeps pointers to the pushed numbers until this call, so the holders above must
  // live at least this long.
  std::unique_ptr<OSSL_PARAM, void (*)(OSSL_PARAM*)> params(OSSL_PARAM_BLD_to_param(bld.get()), OSSL_PARAM_free);
  CtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, selection, params.get()) <= 0)
    return nullptr;
  return PkeyPtr(raw);
}

std::optional<std::vector<uint8_t>> Run(EVP_PKEY* key, const std::vector<uint8_t>& in, bool decrypt) {
  CtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!ctx) return std::nullopt;
  if ((decrypt ? EVP_PKEY_decrypt_init(ctx.get()) : EVP_PKEY_encrypt_init(ctx.get())) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
    return std::nullopt;
  size_t outLen = 0;
  auto op = decrypt ? EVP_PKEY_decrypt : EVP_PKEY_encrypt;
  // With a null output the call only reports the largest possible size. The second call sets the
  // real one: a 64-byte block may open to 10 bytes, hence the resize.
  if (op(ctx.get(), nullptr, &outLen, in.data(), in.size()) <= 0) return std::nullopt;
  std::vector<uint8_t> out(outLen);
  if (op(ctx.get(), out.data(), &outLen, in.data(), in.size()) <= 0) return std::nullopt;
  out.resize(outLen);
  return out;
}

// The caller must already hold the mutex; locking it here again would deadlock. Shared keeps
// ownership, and the pointer is good only until Decrypt replaces the key.
EVP_PKEY* SharedKeyLocked() {
  Shared& s = S();
  if (!s.key) s.key = Generate();
  return s.key.get();
}

}  // namespace

std::string RsaEncoder::GetRsa() {
  std::lock_guard<std::mutex> lock(S().mutex);
  EVP_PKEY* key = SharedKeyLocked();
  if (!key) {
    engine::Log::Error("[RsaEncoder] No RSA key pair could be made");
    return {};
  }
  return ToXml(key);
}

std::string RsaEncoder::ConvertToPublicKey(const std::string& xml) {
  // Copies the Base64 texts without decoding them. The empty string GetRsa returns on failure
  // gives just ",".
  return ElementText(xml, "Modulus").value_or("") + "," + ElementText(xml, "Exponent").value_or("");
}

std::optional<std::vector<uint8_t>> RsaEncoder::Decrypt(const std::vector<uint8_t>& bytes, const std::string& xml) {
  std::lock_guard<std::mutex> lock(S().mutex);
  PkeyPtr key = FromXml(xml, true);
  if (!key) {
    engine::Log::Error("[RsaEncoder] The key pair could not be read");
    return std::nullopt;
  }
  // Replaced only once the XML has been read, so unreadable XML leaves the earlier pair in use. A
  // failed decryption below does not bring it back.
  S().key = std::move(key);
  auto out = Run(S().key.get(), bytes, true);
  if (!out) engine::Log::Error("[RsaEncoder] The data could not be decrypted");
  return out;
}

}  // namespace vta
