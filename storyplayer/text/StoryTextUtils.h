#pragma once
// Right-to-left text made ready for drawing: Persian letters the Arabic letter forms lack are mapped to
// their Arabic look-alikes, and Arabic letters take their contextual presentation forms (with the
// mandatory ligatures), so the text control draws them joined whatever its font does.

#include <string>

namespace vta::StoryTextUtils {

// UTF-8 in, UTF-8 out; the text stays in logical order. Diacritics and Western digits are kept.
std::string RtlFix(const std::string& text);

}  // namespace vta::StoryTextUtils
