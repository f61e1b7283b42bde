/*
 * Cuts the scheme and host out of an address by plain text search, and tests whether a host lies
 * under a domain. Host asks Scheme first, so an address without a usable scheme has no host
 * either.
 */
#include "engine/net/Url.h"

namespace engine {

std::string Url::Scheme(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const std::string name = url.substr(0, scheme);
  // A scheme holds no path, query or fragment characters ("x/y?z://" is no scheme).
  if (name.find_first_of("/?#") != std::string::npos) return {};
  return name;
}

std::string Url::Host(const std::string& url) {
  if (Scheme(url).empty()) return {};
  const size_t start = url.find("://") + 3;
  size_t end = url.find_first_of("/?#\\", start);
  if (end == std::string::npos) end = url.size();
  std::string authority = url.substr(start, end - start);
  // The last '@' ends the user part: "u@v@h:80" leaves "h:80", then "h".
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  if (const size_t colon = authority.find(':'); colon != std::string::npos) authority = authority.substr(0, colon);
  return authority;
}

bool Url::HostWithin(const std::string& host, const std::string& domain) {
  if (domain.empty() || host.size() < domain.size()) return false;
  if (host == domain) return true;
  // For host "a.b.c" and domain "b.c", the tail from index 2 matches and index 1 holds the dot.
  return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

}  // namespace engine
