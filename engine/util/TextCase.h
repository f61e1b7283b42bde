#pragma once
// Letter case of UTF-8 text by culture: every letter with a one-to-one upper-case form is mapped (Latin,
// Greek, Cyrillic, Armenian, ...); scripts without case (Hebrew, Arabic) are unchanged. Turkish and
// Azerbaijani map "i" to the dotted capital "İ". Bytes that are not valid UTF-8 are kept as they are.

#include <string>
#include <string_view>

namespace engine::TextCase {

// `language` is a two-letter language code or a culture name ("tr", "tr-TR"); empty for the invariant
// culture.
std::string ToUpper(const std::string& utf8, const std::string& language = {});
std::string ToLower(const std::string& utf8, const std::string& language = {});

// ASCII letters only, the rest compared as they are: for protocol text (header names, URL schemes, codes,
// bundle and scene names), where culture rules must not apply.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

}  // namespace engine::TextCase
