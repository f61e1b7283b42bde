#pragma once
// Well-formed UTF-8: what the JSON reader accepts, so what every stored text must be. Ill-formed input
// (a stray continuation byte, a truncated sequence, an overlong form, a surrogate, a code point above
// U+10FFFF, the bytes C0, C1 and F5 to FF) is replaced by U+FFFD, one per maximal ill-formed part, as
// Unicode recommends.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Utf8 {

// The replacement character U+FFFD.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsValid(std::string_view text);
// The text with every ill-formed part replaced; valid text comes back unchanged.
std::string MakeValid(std::string_view text);
// The first `maxChars` characters of MakeValid(text): the cut falls only between whole characters.
std::string Prefix(std::string_view text, size_t maxChars);
// The characters of the text, one text each (a stray continuation byte joins the character before it).
std::vector<std::string> Characters(std::string_view text);

}  // namespace engine::Utf8
