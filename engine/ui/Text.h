#pragma once
// A text drawn in a rectangle with a named font.
//
// Drawing shapes the text in real glyphs (TextLayout): wrapped to the rectangle, aligned, with
// right-to-left runs in visual order; rightToLeft makes that the paragraphs' base direction. The string
// itself stays in logical order. Every measure comes from that same layout, so what is measured is what
// is drawn: preferred sizes, line counts and best fit from the shaped glyphs' advances, the font's line
// height and the glyphs' ink (of the visible text, which a control's re-formed DisplayedText() keeps
// the lines of); hit tests and character quads from the drawn lines. Layouts are kept
// (TextLayout::Cached), so measuring every frame shapes nothing again.
//
// Characters are counted as shown: code points of the visible text, line breaks not counted (the
// numbering of links, hit tests, carets and quads alike).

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
  // At the font size in use, in whole layout units: the widest line unwrapped (its advance, or its ink
  // where that reaches further), and the height of the lines wrapped to the rectangle's width (a box of
  // that height shows them all).
  float PreferredWidth() const;
  float PreferredHeight() const;
  // The size drawn with: fontSize, or under best fit the largest size in [min, max] whose lines fit the
  // rectangle: all of them in its height, none wider than it, no word cut inside (else the smallest).
  int FontSizeUsed() const;
  // Lines after wrapping to the rectangle's width at `size`.
  int LineCount(int size) const;
  // What the drawn glyphs cover, in the rectangle's space (an empty rectangle when nothing is drawn).
  Rect DrawnBounds() const;
  // Whether the text is drawn whole in its rectangle: every line shown, no word cut inside, the ink
  // within the rectangle (a pixel's slack).
  bool DrawnWhole() const;

  // The links of the rich text, in the order they open (none when rich text is off).
  std::vector<TextLink> Links() const;
  // The index of the shown character under a screen point (seen through `camera`; null for an overlay
  // canvas), or -1 when the point is on no character.
  int FindIntersectingCharacter(Vector2 screenPoint, const Camera* camera) const;
  // The index in Links() of the link under a screen point, or -1.
  int FindIntersectingLink(Vector2 screenPoint, const Camera* camera) const;
  // Where a caret goes for a screen point: the number of shown characters before the gap between drawn
  // letters nearest to it on the line under it (the nearest line when above or below the text), from 0
  // to CharacterCount(). A right-to-left letter's logical start is its right edge.
  int FindCaretIndex(Vector2 screenPoint, const Camera* camera) const;

  // The mesh's letters: for each glyph quad PopulateMesh adds (four vertices each, in order), the shown
  // character it draws. A space or a line break has no quad; a letter with marks may have several.
  std::vector<int> QuadCharacters() const;
  // The first quad drawing a shown character, or -1 when it has none (a space).
  int CharacterQuad(int character) const;

  // The first character (code point of VisibleText()) of each line as drawn: wrapped to the rectangle
  // at FontSizeUsed() with the shaped glyphs' widths.
  std::vector<int> LineStarts() const;

  // What is drawn: the visible text; a text control of its own kind may re-form it (explicit line breaks,
  // letter forms) while `text` keeps what was stored.
  virtual std::string DisplayedText() const { return VisibleText(); }

  // The shaped glyphs of DisplayedText() as quads over the glyph atlas.
  void PopulateMesh(VertexHelper& vh) const override;
  // The layout's inputs and the glyph atlas's generation; a class that re-forms DisplayedText() from more
  // than these adds what it reads.
  bool AddMeshKey(MeshKey& key) const override;
  const Texture* MainTexture() const override;

 private:
  // The best-fit size and what it was found for.
  mutable std::string m_fitFor;
  mutable int m_fitSize = 0;
};

}  // namespace engine
