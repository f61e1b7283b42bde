#pragma once
// What the games' score labels share: the style of the document's label on a text, the text
// "<label text><score>/<target>", and a short pulse at a change of score.

#include <string>

#include "engine/math/Math.h"
#include "storygames/kit/GameTextAttributes.h"

namespace engine {
class Text;
}

namespace vta::ScoreLabel {

// The font (only when one is set), colour and size of the style, the size shrinking (to half) where the
// score would not fit its box whole; returns the colour, the label's resting colour for its pulses.
engine::Color ApplyStyle(engine::Text& text, const GameTextAttributes& style);
std::string Format(const GameTextAttributes& style, int score, int target);
// The scale to `scale` and the colour to `color` over `time`, then back to 1 and `startColor` over
// `time`. Running pulses of the label stop first; nothing happens while it is (nearly) invisible.
void Pulse(engine::Text& text, float scale, engine::Color color, engine::Color startColor, float time);

}  // namespace vta::ScoreLabel
