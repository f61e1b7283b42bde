#pragma once
// The quiz's typewriter: a tween that reveals a text element's new text letter by letter.

#include <string>

#include "engine/anim/Tween.h"

namespace engine {
class Text;
}

namespace vta::Planet {

struct PlanetTweenExtensions {
  // Animates target's text to `endValue` over `duration` seconds, the text element being the tween's target.
  // Rich text and scrambling are not used by the quiz: with richTextEnabled the tags are revealed like
  // letters, and scrambleChars (when not empty) fill the letters still to come.
  static engine::Tween TweenText(engine::Text& target, const std::string& endValue, float duration,
                                 bool richTextEnabled = false, bool scrambleMode = false,
                                 const std::string& scrambleChars = {});
};

}  // namespace vta::Planet
