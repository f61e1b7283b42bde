#pragma once
// Text set in glyphs: FriBiDi finds the right-to-left runs and their visual order, HarfBuzz shapes each
// run in its font (joining Arabic, placing marks), FreeType draws the glyphs into one shared atlas.
//
// Fonts are the ones shipped in data/Fonts: Andika (and its bold, a face for beginning readers) for any
// font name, with Noto Sans Hebrew and Noto Sans Arabic for those scripts, and DejaVu Sans for characters
// none of them has.

#include <memory>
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
  bool wrap = true;       // at the rectangle's width (when it has one)
  bool truncate = true;   // drop lines below the rectangle (the first line always shows)
  bool rightToLeft = false;  // the paragraphs' base direction; otherwise taken from their first strong letter
  Rect rect;              // the box in layout units, y upwards
};

struct GlyphQuad {
  Rect position;      // layout units
  Rect uv;            // in the atlas
  int character = 0;  // the code point it draws (its first, for a ligature), counted in the text as given
};

// Where a code point of the text sits on its line: the part of the line's advance it takes (a ligature's
// or a cluster's advance is shared among its code points). A space has a cell and no glyph.
struct CharacterCell {
  int line = -1;             // the shown line, from the top; -1 for a line break or a line cut off
  float x = 0, width = 0;    // layout units; a space at the end of a wrapped line takes no width
  bool rightToLeft = false;  // read from the right: its logical start is its right edge
};

struct TextBlock {
  std::vector<GlyphQuad> glyphs;  // none when laid out for measuring only
  std::vector<int> lineStarts;    // per line (shown or not), the code point it starts with, from the top
  std::vector<float> lineWidths;  // per shown line, from the top: its advance, trailing spaces left out
  std::vector<float> lineLefts;   // per shown line, the x its advance starts at
  std::vector<CharacterCell> cells;  // per code point of the text as given
  float top = 0;                  // y of the first line's top
  float lineHeight = 0;           // the font's line height times the line spacing
  float height = 0;               // of the shown lines
  Rect ink;                       // what the shown glyphs cover (their bitmaps' bounds); empty when nothing
  bool inked = false;             // whether any glyph has pixels
  bool wordSplit = false;         // a word longer than its line was cut inside
};

namespace TextLayout {
// Lays out UTF-8 text (no markup) in the settings' rectangle. Empty when the fonts cannot be read (said
// once in the log).
TextBlock Layout(const std::string& utf8, const TextSettings& settings);
// The same, kept: a text laid out again with the same settings is not shaped again (while its glyphs
// stay in the atlas). Without `glyphs` nothing is drawn into the atlas: the lines, cells and ink bounds
// are what measuring needs, and a layout kept with its glyphs serves for measuring too.
std::shared_ptr<const TextBlock> Cached(const std::string& utf8, const TextSettings& settings, bool glyphs = true);
// The atlas the glyph quads point into (white, coverage in alpha).
Texture2D& Atlas();
// Counts the atlas's fresh starts (a full atlas starts over): glyph quads laid out before point elsewhere.
uint64_t AtlasGeneration();
}  // namespace TextLayout

}  // namespace engine
