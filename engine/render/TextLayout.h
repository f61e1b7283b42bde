#pragma once
// Text set in glyphs: FriBiDi finds the right-to-left runs and their visual order, HarfBuzz shapes each
// run in its font (joining Arabic, placing marks), FreeType draws the glyphs into one shared atlas.
//
// Fonts are the ones shipped in data/Fonts: Andika (and its bold, a face for beginning readers) for any
// font name, with Noto Sans Hebrew and Noto Sans Arabic for those scripts, and DejaVu Sans for characters
// none of them has.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class Texture2D;

struct TextSettings {
  std::string font = "Arial";
  FontStyle style = FontStyle::Normal;
  int fontSize = 14;
  // Screen pixels per layout unit (the canvas scale): glyphs are drawn at fontSize x scale pixels.
  float scale = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = true;   // drop lines below the rectangle (the first line always shows)
  bool rightToLeft = false;  // the paragraphs' base direction; otherwise taken from their first strong letter
  Rect rect;              // the box in layout units, y upwards
};

struct GlyphQuad {
  Rect position;      // layout units
  Rect uv;            // in the atlas
  int character = 0;  // the code point it draws (its first, for a ligature), counted in the text as given
};

struct TextBlock {
  std::vector<GlyphQuad> glyphs;
  std::vector<int> lineStarts;    // per line (shown or not), the code point it starts with, from the top
  std::vector<float> lineWidths;  // per shown line, from the top
  float height = 0;               // of the shown lines
};

namespace TextLayout {
// Lays out UTF-8 text (no markup) in the settings' rectangle. Empty when the fonts cannot be read (said
// once in the log).
TextBlock Layout(const std::string& utf8, const TextSettings& settings);
// The atlas the glyph quads point into (white, coverage in alpha).
Texture2D& Atlas();
}  // namespace TextLayout

}  // namespace engine
