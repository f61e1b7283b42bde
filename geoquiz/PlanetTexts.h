#pragma once
// The quiz's texts: localization keys resolved through the host in the language of the store's context.

#include <string>

namespace vta::Planet {

// The host's text of `key` in the context's language; empty when there is no host or no text.
std::string Localized(const std::string& key);

}  // namespace vta::Planet
