/*
 * Supplies the static helpers with which request constructors assemble a URL and a body. LinkFor
 * yields the template and FormatURL puts the arguments into it. Free text has to go through Escape
 * beforehand, because FormatURL inserts values unchanged.
 */
#include "services/BaseServiceRequest.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "services/ServiceManager.h"
#include "services/accounts/LocalClock.h"

namespace vta {

std::string BaseServiceRequest::LinkFor(APIEndpoint endpoint) {
  if (ServiceManager::HasInstance()) {
    const auto& links = ServiceManager::Instance()->LinkList();
    auto it = links.find(endpoint);
    return it == links.end() ? std::string() : it->second;
  }
  // This map is local to the call, which is why LinkFor returns the template by value.
  auto links = ServiceManager::BuildLinks();
  auto it = links.find(endpoint);
  return it == links.end() ? std::string() : it->second;
}

// With the arguments "en" and "7", "a/{0}/{1}" becomes "a/en/7". Empty braces or braces around
// anything but digits are copied literally; an index past the last argument throws.
std::string BaseServiceRequest::FormatURL(const std::string& urlTemplate, std::initializer_list<std::string> args) {
  std::vector<std::string> values(args);
  std::string out;
  out.reserve(urlTemplate.size());
  for (size_t i = 0; i < urlTemplate.size(); ++i) {
    if (urlTemplate[i] == '{') {
      size_t close = urlTemplate.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) digits = digits && std::isdigit(static_cast<unsigned char>(urlTemplate[k]));
        if (digits) {
          size_t index = std::stoul(urlTemplate.substr(i + 1, close - i - 1));
          if (index >= values.size())
            throw std::invalid_argument("FormatURL: the template asks for argument " + std::to_string(index) +
                                        " of " + std::to_string(values.size()));
          out += values[index];
          i = close;
          continue;
        }
      }
    }
    out += urlTemplate[i];
  }
  return out;
}

std::string BaseServiceRequest::Escape(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Going through unsigned char keeps bytes above 127 non-negative for isalnum and for the table
    // index; the byte 0xC3 gives "%C3".
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string BaseServiceRequest::Ticks() { return std::to_string(LocalClock::NowTicks()); }

// Joins with '&', so url must already contain a query part.
std::string BaseServiceRequest::AppendTmst(const std::string& url) { return url + "&tmst=" + Ticks(); }

std::vector<uint8_t> BaseServiceRequest::EncodeJson(std::string_view json) {
  return std::vector<uint8_t>(json.begin(), json.end());
}

}  // namespace vta
