#pragma once
// Colours from HTML colour texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case)
// and the basic colour names (red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white,
// silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta).

#include <string_view>

#include "engine/math/Math.h"

namespace engine::ColorUtility {

// False, leaving `color` alone, when the text is none of the forms above.
bool TryParseHtmlString(std::string_view text, Color& color);

}  // namespace engine::ColorUtility
