#pragma once
// A text drawn in a rectangle with a named font.
//
// Sizes are measured, not shaped: each character is taken as half the font size wide and a line as the
// font size times the line spacing, which is what best fit, the preferred sizes and character hit tests
// work from. Drawing shapes the text in real glyphs (TextLayout): wrapped to the rectangle, aligned, with
// right-to-left runs in visual order; rightToLeft makes that the paragraphs' base direction. The string
// itself stays in logical order.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Camera;

// A link of rich text: <link="id">...</link> (the id may be quoted with ' or " or bare). Characters are
// counted as shown: code points of the visible text, line breaks not counted.
struct TextLink {
  std::string id;
  int firstCharacter = 0;
  int characterCount = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  std::string text;
  std::string font = "Arial";
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  bool rightToLeft = false;

  // The text without rich-text tags (when supported).
  std::string VisibleText() const;
  // Number of characters (code points) shown.
  int CharacterCount() const;
  // Unwrapped width and the height of the lines at the font size in use.
  float PreferredWidth() const;
  float PreferredHeight() const;
  // The size drawn with: fontSize, or under best fit the largest size in [min, max] whose lines fit the
  // rectangle.
  int FontSizeUsed() const;
  // Lines after wrapping to the rectangle's width at `size`.
  int LineCount(int size) const;

  // The links of the rich text, in the order they open (none when rich text is off).
  std::vector<TextLink> Links() const;
  // The index of the shown character under a screen point (seen through `camera`; null for an overlay
  // canvas), or -1 when the point is on no character.
  int FindIntersectingCharacter(Vector2 screenPoint, const Camera* camera) const;
  // The index in Links() of the link under a screen point, or -1.
  int FindIntersectingLink(Vector2 screenPoint, const Camera* camera) const;

  // The first character (code point of VisibleText()) of each line as drawn: wrapped to the rectangle
  // at FontSizeUsed() with the shaped glyphs' widths.
  std::vector<int> LineStarts() const;

  // What is drawn: the visible text; a text control of its own kind may re-form it (explicit line breaks,
  // letter forms) while `text` keeps what was stored.
  virtual std::string DisplayedText() const { return VisibleText(); }

  // The shaped glyphs of DisplayedText() as quads over the glyph atlas.
  void PopulateMesh(VertexHelper& vh) const override;
  const Texture* MainTexture() const override;
};

}  // namespace engine
