/*
 * Seals texts with AES-256-GCM and opens them again, under one key that is read from disk for each
 * operation rather than cached. Protect and Unprotect fetch it through LoadOrCreateKey, which
 * holds one mutex while the key file is moved, read or created; only Protect may create it. Reveal
 * is Unprotect with a default. The sealed bytes are nonce, cipher text and tag in that order, and
 * both directions work out their offsets from the same constants, so changing one makes values
 * already stored unreadable.
 */
#include "services/ProtectedStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"

namespace vta {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
using Key = std::array<uint8_t, kKeySize>;

std::mutex& KeyMutex() {
  static std::mutex m;
  return m;
}

// Frees the OpenSSL context on each way out of Protect and Unprotect, the throw included. ctx is
// null when allocation failed, so both cipher chains test it first. A copy would free the same
// context twice.
struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// Succeeds only for a file of exactly 32 bytes. After false, key may be partly filled and must not
// be used.
bool ReadKey(const std::string& path, Key& key) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
    // Someone widened the permissions: narrow them again before trusting the key.
    ::fchmod(fd, 0600);
  }
  size_t got = 0;
  // read may deliver fewer bytes than asked or be interrupted by a signal, so the loop runs until
  // 32 bytes, end of file or a real error.
  while (got < kKeySize) {
    ssize_t n = ::read(fd, key.data() + got, kKeySize - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // Asking for one more byte tells a longer file from a right one: 33 bytes fill the key and still
  // fail.
  uint8_t extra = 0;
  bool longer = ::read(fd, &extra, 1) > 0;
  ::close(fd);
  return got == kKeySize && !longer;
}

void WriteNewKey(const std::string& path, Key& key) {
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
    throw std::runtime_error("Protected storage: no random key could be made");
  engine::Files::CreateDirectories(engine::Files::Directory(path));
  // O_EXCL makes the open fail when the file exists, so a key that values are sealed under is not
  // overwritten here.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("Protected storage: cannot create the key file: " + std::string(std::strerror(errno)));
  size_t put = 0;
  while (put < key.size()) {
    ssize_t n = ::write(fd, key.data() + put, key.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is saved because close and unlink may change it. The partial file is removed, or the
      // next call would set it aside as damaged.
      int err = errno;
      ::close(fd);
      ::unlink(path.c_str());
      throw std::runtime_error("Protected storage: cannot write the key file: " + std::string(std::strerror(err)));
    }
    put += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
}

// Where earlier versions kept the key: inside the data folder it protects.
std::string OldKeyFilePath() {
  return engine::Files::Combine(engine::Application::PersistentDataPath(), "ProtectedStorage.key");
}

// An earlier version's key moves to the configuration folder (the values sealed under it stay readable);
// the data folder keeps no copy.
void MoveOldKey(const std::string& path) {
  const std::string old = OldKeyFilePath();
  if (old == path || engine::Files::Exists(path) || !engine::Files::Exists(old)) return;
  Key key{};
  if (!ReadKey(old, key)) return;  // a damaged old key is left where it is
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // The old file is deleted only after the whole key is written and synced; a failure before that
  // leaves the old copy in place.
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    return;
  }
  ::unlink(old.c_str());
  engine::Log::Info("Protected storage: the key was moved out of the data folder");
}

// The key, made on first use. A key file of the wrong size is kept aside (values sealed under it stay
// unreadable but are not destroyed) and a new key is made.
Key LoadOrCreateKey(bool create) {
  // Held across the whole sequence, so two threads on first use cannot each make a key and seal
  // under different ones.
  std::lock_guard<std::mutex> lock(KeyMutex());
  const std::string path = ProtectedStorage::KeyFilePath();
  // Must come before a key is created: once a file exists at path, MoveOldKey does nothing and the
  // old key would no longer be picked up.
  MoveOldKey(path);
  Key key{};
  if (ReadKey(path, key)) return key;
  if (engine::Files::Exists(path)) {
    engine::Log::Error("Protected storage: the key file is damaged; it is kept as " + path + ".damaged");
    engine::Files::Move(path, path + ".damaged");
  }
  // Opening a value passes create = false, since a fresh key could not open anything sealed
  // earlier.
  if (!create) throw std::runtime_error("Protected storage: no key");
  WriteNewKey(path, key);
  return key;
}

}  // namespace

std::string ProtectedStorage::KeyFilePath() {
  return engine::Files::Combine(engine::Application::ConfigurationPath(), "ProtectedStorage.key");
}

// substr clamps to the text's length, so a value shorter than the prefix compares unequal instead
// of throwing.
bool ProtectedStorage::IsProtected(std::string_view stored) { return stored.substr(0, Prefix.size()) == Prefix; }

std::string ProtectedStorage::Protect(std::string_view plain) {
  const Key key = LoadOrCreateKey(true);
  // GCM cipher text is as long as the plain text: 5 bytes need 12 + 5 + 16 = 33 here, which become
  // 44 Base64 characters after the prefix.
  std::vector<uint8_t> out(kNonceSize + plain.size() + kTagSize);
  // Drawn anew for each call, because GCM must not use a nonce twice under one key.
  if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1)
    throw std::runtime_error("Protected storage: no nonce could be made");
  CipherCtx c;
  int len = 0;
  // The cipher is selected without key or nonce first, because the nonce length has to be set
  // before the nonce is given.
  bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
            EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), out.data()) == 1 &&
            EVP_EncryptUpdate(c.ctx, out.data() + kNonceSize, &len,
                              reinterpret_cast<const uint8_t*>(plain.data()), static_cast<int>(plain.size())) == 1;
  int tail = 0;
  // The tag can be fetched only after the final step; it goes right behind the cipher text.
  ok = ok && EVP_EncryptFinal_ex(c.ctx, out.data() + kNonceSize + len, &tail) == 1 &&
       EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                           out.data() + kNonceSize + plain.size()) == 1;
  if (!ok) throw std::runtime_error("Protected storage: sealing failed");
  return std::string(Prefix) + engine::Base64::Encode(out);
}

std::optional<std::string> ProtectedStorage::Unprotect(std::string_view stored) {
  if (!IsProtected(stored)) return std::string(stored);
  auto raw = engine::Base64::Decode(stored.substr(Prefix.size()));
  // 28 bytes is the smallest valid size: nonce and tag around an empty text.
  if (!raw || raw->size() < kNonceSize + kTagSize) {
    engine::Log::Error("Protected storage: a sealed value is damaged");
    return std::nullopt;
  }
  Key key{};
  try {
    key = LoadOrCreateKey(false);
  } catch (const std::exception&) {
    engine::Log::Error("Protected storage: a sealed value cannot be opened (no key)");
    return std::nullopt;
  }
  const size_t textSize = raw->size() - kNonceSize - kTagSize;
  std::string plain(textSize, '\0');
  CipherCtx c;
  int len = 0;
  bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
            EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), raw->data()) == 1 &&
            EVP_DecryptUpdate(c.ctx, reinterpret_cast<uint8_t*>(plain.data()), &len, raw->data() + kNonceSize,
                              static_cast<int>(textSize)) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                                raw->data() + kNonceSize + textSize) == 1;
  int tail = 0;
  // The final step compares the tag set above. Until it succeeds the bytes in plain are
  // unverified, so a failure must not return them.
  ok = ok && EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<uint8_t*>(plain.data()) + len, &tail) == 1;
  if (!ok) {
    engine::Log::Error("Protected storage: a sealed value cannot be opened (wrong key or damaged)");
    return std::nullopt;
  }
  return plain;
}

std::string ProtectedStorage::Reveal(std::string_view stored, std::string_view fallback) {
  auto plain = Unprotect(stored);
  return plain ? *plain : std::string(fallback);
}

}  // namespace vta
