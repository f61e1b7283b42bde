#pragma once

#include <optional>
#include <string>

#include "engine/device/system/SystemLanguage.h"
#include "studiokit/l10n/Catalog.h"

namespace Tessant::StudioKit::Localization {

struct Utils {
  // The host's text resource "Catalog", parsed and normalised. Throws std::runtime_error (after logging
  // "Localization Catalog file not found at path: Catalog.") when the host has no such text, and
  // engine::JsonError when it is not JSON.
  static Catalog LoadCatalog();
  // Exactly two ASCII letters, either case; false for an empty text.
  static bool MatchTwoLetterPattern(const std::string& text);
  // The two-letter code of a system language; none for Unknown.
  static std::optional<std::string> ParseSystemLanguage(engine::SystemLanguage systemLanguage);
};

}  // namespace Tessant::StudioKit::Localization
