/*
 * Maps a linear progress from 0 to 1 to a number of whole letters and writes that much of the new
 * text to the element at each step. The cut points are computed once, up front, so a multi-byte
 * letter is never split.
 */
#include "geoquiz/presentation/PlanetTweenExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "engine/util/Utf8.h"

namespace vta::Planet {

namespace {

// Byte offsets after each letter of UTF-8 text.
std::vector<size_t> LetterEnds(const std::string& text) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a letter; any other byte starts one and so ends the
    // letter before it. The bytes 61 C3 A9 give the ends 1 and 3.
    if ((byte & 0xC0) != 0x80 && i > 0) ends.push_back(i);
  }
  if (!text.empty()) ends.push_back(text.size());
  return ends;
}

}  // namespace

engine::Tween PlanetTweenExtensions::TweenText(engine::Text& target, const std::string& endValue, float duration,
                                               bool /*richTextEnabled*/, bool scrambleMode,
                                               const std::string& scrambleChars) {
  engine::Text* text = &target;
  const std::string start = target.text;
  const std::vector<size_t> ends = LetterEnds(endValue);
  const std::string pool = scrambleChars.empty() ? std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ") : scrambleChars;
  engine::Tween tween = engine::Tween::Value(0.0f, 1.0f, duration, [=](float progress) {
    // The small addition lets a product rounded to 2.99999 still count as three letters.
    const size_t shown = std::min(ends.size(), static_cast<size_t>(std::floor(progress * static_cast<float>(ends.size()) + 1e-4f)));
    std::string value = shown == 0 ? std::string() : endValue.substr(0, ends[shown - 1]);
    if (scrambleMode) {
      for (size_t i = shown; i < ends.size(); ++i) value += pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
    } else if (shown == 0 && progress <= 0.0f) {
      // The old text stays only until progress leaves 0.
      value = start;
    }
    text->text = value;
  });
  tween.SetEase(engine::Ease::Linear).SetTarget(text).SetLink(target);
  return tween;
}

}  // namespace vta::Planet
