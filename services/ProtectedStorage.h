#pragma once
// Protected storage for secrets kept in saved records (tokens, credentials). It stands in for the
// platform's protected key storage: a random 256-bit key lives in a file only the user can read (mode
// 0600) in the configuration folder (mode 0700), apart from the data folder it protects, so that a copy
// of the data folder opens no secret. Texts are sealed with AES-256-GCM under it.
//
// A sealed text reads "VTPS1:" followed by the Base64 of nonce (12 bytes), cipher text and tag (16 bytes).
// Records written before sealing was introduced hold plain texts; Unprotect passes those through
// unchanged, so an existing record is still read.

#include <optional>
#include <string>
#include <string_view>

namespace vta {

class ProtectedStorage {
 public:
  // The marker that starts every sealed text.
  static constexpr std::string_view Prefix = "VTPS1:";

  // Seals a text. Creates the key file on first use. Throws std::runtime_error when no key can be made
  // or the cipher fails (nothing is written then).
  static std::string Protect(std::string_view plain);

  // The plain text of a stored value: a sealed text is opened, any other text is returned as it is.
  // nullopt when the value is sealed but cannot be opened (another key, damaged text); an error is logged
  // without the value.
  static std::optional<std::string> Unprotect(std::string_view stored);

  // Unprotect, with `fallback` for a value that cannot be opened.
  static std::string Reveal(std::string_view stored, std::string_view fallback);

  static bool IsProtected(std::string_view stored);

  // Where the key is kept: the configuration folder + "/ProtectedStorage.key". A key that an earlier
  // version kept in the persistent-data folder is moved here on first use.
  static std::string KeyFilePath();
};

}  // namespace vta
