/*
 * Demangles a type's name and copies it character by character, cutting off each qualifier when
 * its "::" is reached.
 */
#include "engine/util/TypeName.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates the result with malloc, so std::free must release it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  // If demangling fails, the raw type.name() is used instead.
  const std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
  // Drop every "qualifier::" part: an identifier directly followed by "::".
  std::string out;
  out.reserve(full.size());
  for (size_t i = 0; i < full.size(); ++i) {
    // For "Box<vta::Item>", out holds "Box<vta" here; popping stops at "<", and "Item" follows.
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      // Its parentheses and space would stop the identifier loop below, so it is removed whole.
      static const std::string anonymous = "(anonymous namespace)";
      if (out.size() >= anonymous.size() && out.compare(out.size() - anonymous.size(), anonymous.size(), anonymous) == 0)
        out.resize(out.size() - anonymous.size());
      while (!out.empty() && (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_')) out.pop_back();
      ++i;
      continue;
    }
    out.push_back(full[i]);
  }
  return out;
}

}  // namespace engine
