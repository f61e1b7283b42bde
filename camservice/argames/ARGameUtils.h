#pragma once
// Timing helpers of the AR games.

#include <string_view>

namespace vta {

struct ARGameUtils {
  static constexpr float BaseDuration = 0.8f;
  static constexpr float LetterDuration = 0.05f;
  // The estimated time, in seconds, a voice takes to speak `text` (UTF-8): characters x 0.05 + 0.8.
  static float GetStringSpeechDuration(std::string_view text) {
    int characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    return static_cast<float>(characters) * LetterDuration + BaseDuration;
  }
};

}  // namespace vta
