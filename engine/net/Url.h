#pragma once
// Pieces of an absolute address ("scheme://user@host:port/path?query#fragment"), read without decoding.

#include <string>

namespace engine {

struct Url {
  // The scheme before "://" ("" when the address has none).
  static std::string Scheme(const std::string& url);
  // The host: the authority without user part and port ("" when the address has no "://").
  static std::string Host(const std::string& url);
  // True when `host` is `domain` or one of its sub-domains ("a.b.c" is within "b.c", "xb.c" is not).
  // Both compare exactly; an empty domain matches nothing.
  static bool HostWithin(const std::string& host, const std::string& domain);
};

}  // namespace engine
