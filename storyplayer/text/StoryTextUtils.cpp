/*
 * Replaces Arabic letters with the presentation forms that suit their neighbours. RtlFix decodes
 * UTF-8 into code points, swaps two letters, shapes the text in place, swaps one resulting form
 * and encodes again. Characters keep their stored order: levels are computed only to guide the
 * shaping, and nothing is reordered. The result can have fewer characters than the input, because
 * ligatures merge letters.
 */
#include "storyplayer/text/StoryTextUtils.h"

#include <fribidi.h>

#include <vector>

namespace vta::StoryTextUtils {
namespace {

constexpr FriBidiChar kFarsiYeh = 0x06CC, kYehIsolated = 0xFEF1;
constexpr FriBidiChar kKeheh = 0x06A9, kKafIsolated = 0xFED9;
constexpr FriBidiChar kAlefHamzaAboveIsolated = 0xFE83, kAlefMaddaAbove = 0x0622;

std::vector<FriBidiChar> ToUnicode(const std::string& text) {
  // A code point takes at least one byte, so the byte count is room enough; the surplus is cut
  // once n is known. "é" has 2 bytes, gets 3 slots and keeps 1.
  std::vector<FriBidiChar> out(text.size() + 1);
  const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, text.data(),
                                                       static_cast<FriBidiStrIndex>(text.size()), out.data());
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string ToUtf8(const std::vector<FriBidiChar>& text) {
  // At most four bytes per character, plus the terminator fribidi writes.
  std::string out(text.size() * 4 + 1, '\0');
  const FriBidiStrIndex n = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, text.data(),
                                                       static_cast<FriBidiStrIndex>(text.size()), out.data());
  out.resize(static_cast<size_t>(n));
  return out;
}

// Contextual forms and mandatory ligatures of the Arabic letters at right-to-left levels. A ligature
// leaves a deleted mark (U+FEFF) in place of its second letter, which is dropped afterwards.
void ShapeArabic(std::vector<FriBidiChar>& text) {
  const auto len = static_cast<FriBidiStrIndex>(text.size());
  if (len == 0) return;
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  std::vector<FriBidiArabicProp> joining(text.size());
  fribidi_get_bidi_types(text.data(), len, types.data());
  fribidi_get_bracket_types(text.data(), len, types.data(), brackets.data());
  // A neutral base lets fribidi take the paragraph direction from the text's first strong
  // character. If the levels cannot be computed, the text is left unshaped.
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data())) return;
  fribidi_get_joining_types(text.data(), len, joining.data());
  // The order is fixed: the joining types first come from each character alone, this call refines
  // them by neighbours and levels, and fribidi_shape picks the forms from the refined values.
  fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
  fribidi_shape(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA, levels.data(), len, joining.data(),
                text.data());
  // Lam followed by alef becomes one ligature and one mark, so two characters end as one. A U+FEFF
  // that was already in the input goes too.
  std::erase(text, FriBidiChar{0xFEFF});
}

}  // namespace

std::string RtlFix(const std::string& text) {
  std::vector<FriBidiChar> chars = ToUnicode(text);
  // Has to come before shaping, which would turn both letters into presentation forms of their own
  // that these comparisons no longer match.
  for (FriBidiChar& c : chars) {
    if (c == kFarsiYeh) c = kYehIsolated;
    else if (c == kKeheh) c = kKafIsolated;
  }
  ShapeArabic(chars);
  // Has to come after shaping, which is what yields the standalone form U+FE83 from alef with
  // hamza above. The joined form U+FE84 is not matched and stays.
  for (FriBidiChar& c : chars)
    if (c == kAlefHamzaAboveIsolated) c = kAlefMaddaAbove;
  return ToUtf8(chars);
}

}  // namespace vta::StoryTextUtils
