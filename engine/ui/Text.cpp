/*
 * Turns a string with optional tags into glyph layouts and answers questions about them. Sizes,
 * line counts and best fit read an untruncated layout of VisibleText(), while the mesh, drawn
 * bounds and hit tests read the layout of DisplayedText() at the size in use. A hit test takes a
 * screen point to local space, picks a line by height and then searches that line's cells. Layouts
 * number code points with line breaks included, whereas callers see shown characters without them,
 * so results pass through ShownIndices().
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
namespace {
// Counts UTF-8 lead bytes by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Drops a leading slash and everything from '=' on, so "/size" and "size=20" both match "size".
// The match is case-sensitive, and an unknown name is no tag, so it stays visible with its
// brackets.
bool IsRichTag(const std::string& tag) {
  static const char* names[] = {"b", "i", "u", "size", "color", "material", "quad", "link"};
  std::string name = tag;
  if (!name.empty() && name[0] == '/') name.erase(0, 1);
  name = name.substr(0, name.find('='));
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// The id of a "link=..." tag body, without its quotes.
std::string LinkId(const std::string& tag) {
  std::string id = tag.substr(tag.find('=') + 1);
  // The length test keeps a lone quote from serving as both ends. An id whose two ends differ
  // keeps its quotes.
  if (id.size() >= 2 && (id.front() == '\'' || id.front() == '"') && id.back() == id.front())
    id = id.substr(1, id.size() - 2);
  return id;
}
}  // namespace

// Walks the tagged string while counting what will be shown: "Go <link=a>here</link>" gives a link
// with id "a", first character 3 and count 4. The tag test and the counting must agree with
// VisibleText() and ShownIndices(), or link ranges would shift against hit tests.
std::vector<TextLink> Text::Links() const {
  std::vector<TextLink> links;
  if (!supportRichText) return links;
  int shown = 0;
  int open = -1;  // the link being read
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        const std::string tag = text.substr(i + 1, close - i - 1);
        if (IsRichTag(tag)) {
          if (tag.rfind("link=", 0) == 0) {
            links.push_back(TextLink{LinkId(tag), shown, 0});
            open = static_cast<int>(links.size()) - 1;
          } else if (tag == "/link" && open >= 0) {
            links[open].characterCount = shown - links[open].firstCharacter;
            open = -1;
          }
          // Moves to the '>' and lets the loop step past it. A '<' that is unclosed or starts no
          // known tag falls through and counts as a shown character.
          i = close;
          continue;
        }
      }
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '\n' && (c & 0xC0) != 0x80) ++shown;
  }
  // A link left open runs to the end of the text.
  if (open >= 0) links[open].characterCount = shown - links[open].firstCharacter;
  return links;
}

// The hit index comes from DisplayedText() and the link ranges from `text`, so a class that
// re-forms the displayed text must keep the shown characters' number and order for links to match.
int Text::FindIntersectingLink(Vector2 screenPoint, const Camera* camera) const {
  const int character = FindIntersectingCharacter(screenPoint, camera);
  if (character < 0) return -1;
  const std::vector<TextLink> links = Links();
  for (size_t i = 0; i < links.size(); ++i)
    if (character >= links[i].firstCharacter && character < links[i].firstCharacter + links[i].characterCount)
      return static_cast<int>(i);
  return -1;
}

std::string Text::VisibleText() const {
  if (!supportRichText) return text;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos && IsRichTag(text.substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

int Text::CharacterCount() const {
  std::string v = VisibleText();
  v.erase(std::remove(v.begin(), v.end(), '\n'), v.end());
  return CodePoints(v);
}

namespace {
// The settings the text is drawn with at `size`.
TextSettings SettingsOf(const Text& t, const Rect& rect, int size) {
  TextSettings settings;
  settings.font = t.font;
  settings.style = t.fontStyle;
  settings.fontSize = size;
  // Without a canvas the scale keeps the default of TextSettings.
  if (Canvas* canvas = t.GetCanvas()) settings.scale = canvas->ScaleFactor();
  settings.lineSpacing = t.lineSpacing;
  settings.alignment = t.alignment;
  settings.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
  settings.truncate = t.verticalOverflow == VerticalWrapMode::Truncate;
  settings.rightToLeft = t.rightToLeft;
  settings.rect = rect;
  return settings;
}

// The visible text laid out for measuring at `size`: every line kept, wrapped as drawn (or not at all).
std::shared_ptr<const TextBlock> Measured(const Text& t, int size, bool wrap) {
  const RectTransform* rt = t.GetRectTransform();
  TextSettings settings = SettingsOf(t, rt ? rt->GetRect() : Rect(), size);
  // Lines beyond the rectangle's height must stay in the layout, or the preferred height and best
  // fit could not see the overflow. Without a rect transform there is no width to wrap to, so
  // wrapping is off.
  settings.truncate = false;
  settings.wrap = wrap && settings.wrap && rt;
  return TextLayout::Cached(t.VisibleText(), settings, false);
}

// The layout drawn: the displayed text at the size in use, glyphs and all (what PopulateMesh draws).
std::shared_ptr<const TextBlock> Drawn(const Text& t) {
  const RectTransform* rt = t.GetRectTransform();
  // An empty block instead of null lets callers read the result without a test.
  if (!rt) return std::make_shared<const TextBlock>();
  return TextLayout::Cached(t.DisplayedText(), SettingsOf(t, rt->GetRect(), t.FontSizeUsed()));
}

// For each code point of a text, its index among the shown characters (-1 for a line break).
std::vector<int> ShownIndices(const std::string& s) {
  // The position in this list is the code point's index in the layout: "A\nB" gives 0, -1, 1.
  std::vector<int> out;
  int shown = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) == 0x80) continue;
    out.push_back(c == '\n' ? -1 : shown++);
  }
  return out;
}

float Widest(const TextBlock& block) {
  float widest = 0;
  for (float w : block.lineWidths) widest = std::max(widest, w);
  return widest;
}

// A local point of a text seen at a screen point, or nothing when it misses the text's plane.
bool LocalPoint(const Text& t, Vector2 screenPoint, const Camera* camera, Vector2& local) {
  auto* rt = t.GetRectTransform();
  return rt && RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local);
}

// The shown line under a local height, or -1; `clamp` takes the nearest line instead.
int LineAt(const TextBlock& block, float y, bool clamp) {
  const int lines = static_cast<int>(block.lineWidths.size());
  if (lines == 0 || block.lineHeight <= 0) return -1;
  const float fromTop = block.top - y;
  const int line = static_cast<int>(std::floor(fromTop / block.lineHeight));
  if (clamp) return std::clamp(line, 0, lines - 1);
  return line >= 0 && line < lines ? line : -1;
}
}  // namespace

float Text::PreferredWidth() const {
  const auto block = Measured(*this, FontSizeUsed(), false);
  const float needed = std::max(Widest(*block), block->inked ? block->ink.width : 0.0f);
  // Rounds up to whole units, with a small allowance so that float noise adds no unit: 120.0004
  // gives 120, while 120.01 gives 121.
  return std::ceil(needed - 0.001f);
}

float Text::PreferredHeight() const {
  const auto block = Measured(*this, FontSizeUsed(), true);
  float needed = block->height;
  // Ink hanging below the last line can need more room than the line heights add up to, so the
  // distance from the top to the lowest ink counts too.
  if (block->inked) needed = std::max(needed, block->top - block->ink.yMin());
  return std::ceil(needed - 0.001f);
}

int Text::LineCount(int size) const { return static_cast<int>(Measured(*this, size, true)->lineStarts.size()); }

int Text::FontSizeUsed() const {
  if (!resizeTextForBestFit) return fontSize;
  auto* rt = GetRectTransform();
  if (!rt) return fontSize;
  const Rect r = rt->GetRect();
  // Accepts the two limits in either order.
  const int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = std::max(resizeTextMinSize, resizeTextMaxSize);
  // Found again only when what it depends on changed.
  const TextSettings settings = SettingsOf(*this, r, 0);
  // The key holds the visible text, the raw bytes of the numbers and the font name. Any new
  // setting that affects whether a size fits must be added, or an outdated size would be returned.
  // The numbers keep the key from being empty, so it cannot match the initial m_fitFor.
  std::string key = VisibleText();
  for (float v : {static_cast<float>(lo), static_cast<float>(hi), static_cast<float>(settings.style), settings.scale,
                  settings.lineSpacing, settings.wrap ? 1.0f : 0.0f, r.width, r.height})
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
  key += '\0' + font;
  if (key == m_fitFor) return m_fitSize;
  // Passes the size explicitly, since asking FontSizeUsed() from here would recurse. The width
  // test matters even for wrapped text's alternative, overflow, where a line may be wider than the
  // rectangle.
  auto fits = [&](int size) {
    const auto block = Measured(*this, size, true);
    return block->height <= r.height + 0.01f && Widest(*block) <= r.width + 0.01f && !block->wordSplit;
  };
  // Halving the range: a size that fits below one that does not (the smallest stands when none fits).
  int fit = lo;
  if (fits(hi)) {
    fit = hi;
  } else {
    // Assumes that once a size is too large, larger ones are too. With limits 10 and 40 and 22 the
    // largest that fits, it tries 25 (no), 17 (yes), 21 (yes), 23 (no) and 22 (yes), then stops
    // with 22 and 23 adjacent.
    int tooLarge = hi;
    while (tooLarge - fit > 1) {
      const int middle = (fit + tooLarge) / 2;
      (fits(middle) ? fit : tooLarge) = middle;
    }
  }
  m_fitFor = std::move(key);
  m_fitSize = fit;
  return fit;
}

Rect Text::DrawnBounds() const {
  const auto block = Drawn(*this);
  return block->inked ? block->ink : Rect();
}

bool Text::DrawnWhole() const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return false;
  const auto block = Drawn(*this);
  // `lineWidths` covers the lines shown and `lineStarts` all lines, so fewer widths than starts
  // means some were truncated.
  if (block->lineWidths.size() < block->lineStarts.size() || block->wordSplit) return false;
  // Text without ink, such as spaces alone, has nothing that could stick out.
  if (!block->inked) return true;
  const Rect r = rt->GetRect();
  constexpr float kSlack = 1.0f;  // a glyph's antialiased edge may lean a pixel out
  return block->ink.xMin() >= r.xMin() - kSlack && block->ink.xMax() <= r.xMax() + kSlack &&
         block->ink.yMin() >= r.yMin() - kSlack && block->ink.yMax() <= r.yMax() + kSlack;
}

int Text::FindIntersectingCharacter(Vector2 screenPoint, const Camera* camera) const {
  Vector2 local;
  if (!LocalPoint(*this, screenPoint, camera, local)) return -1;
  const auto block = Drawn(*this);
  const int line = LineAt(*block, local.y, false);
  if (line < 0) return -1;
  const std::vector<int> shown = ShownIndices(DisplayedText());
  for (size_t i = 0; i < block->cells.size() && i < shown.size(); ++i) {
    const CharacterCell& cell = block->cells[i];
    // The right edge is excluded, so a point on the border of two touching cells hits one: with
    // cells at 0 and 10, each 10 wide, x = 10 hits the second.
    if (cell.line == line && shown[i] >= 0 && local.x >= cell.x && local.x < cell.x + cell.width) return shown[i];
  }
  return -1;
}

int Text::FindCaretIndex(Vector2 screenPoint, const Camera* camera) const {
  Vector2 local;
  if (!LocalPoint(*this, screenPoint, camera, local)) return 0;
  const auto block = Drawn(*this);
  const int line = LineAt(*block, local.y, true);
  if (line < 0) return 0;
  const std::vector<int> shown = ShownIndices(DisplayedText());
  // Each letter's two edges are the gaps before and after it; the nearest edge wins.
  int best = -1;
  float bestDistance = 0;
  // On equal distances the gap considered first stays.
  auto consider = [&](float x, int gap) {
    const float d = std::fabs(local.x - x);
    if (best < 0 || d < bestDistance) best = gap, bestDistance = d;
  };
  for (size_t i = 0; i < block->cells.size() && i < shown.size(); ++i) {
    const CharacterCell& cell = block->cells[i];
    if (cell.line != line || shown[i] < 0) continue;
    // For character 3 in a cell from x = 30 to 40, the left edge is gap 3 and the right edge gap
    // 4, so a point at 37 gives 4. A right-to-left letter swaps the edges.
    const float before = cell.rightToLeft ? cell.x + cell.width : cell.x;
    const float after = cell.rightToLeft ? cell.x : cell.x + cell.width;
    consider(before, shown[i]);
    consider(after, shown[i] + 1);
  }
  if (best >= 0) return best;
  // An empty line: the caret stands where it starts.
  const size_t start = static_cast<size_t>(block->lineStarts[static_cast<size_t>(line)]);
  // The line's start counts line breaks but a caret index does not, so only shown characters are
  // added up. In "ab\n\ncd" the empty line starts at code point 3, which gives caret index 2.
  int before = 0;
  for (size_t i = 0; i < start && i < shown.size(); ++i) before += shown[i] >= 0;
  return before;
}

std::vector<int> Text::QuadCharacters() const {
  const auto block = Drawn(*this);
  const std::vector<int> shown = ShownIndices(DisplayedText());
  std::vector<int> out;
  out.reserve(block->glyphs.size());
  for (const GlyphQuad& g : block->glyphs) {
    // The unsigned cast turns a negative index into a huge one, so the single bounds test below
    // covers both ends.
    const auto c = static_cast<size_t>(g.character);
    out.push_back(c < shown.size() ? shown[c] : -1);
  }
  return out;
}

// Builds the whole quad list on each call, so a caller asking about many characters does better to
// search one QuadCharacters() result.
int Text::CharacterQuad(int character) const {
  const std::vector<int> quads = QuadCharacters();
  const auto it = std::find(quads.begin(), quads.end(), character);
  return it == quads.end() ? -1 : static_cast<int>(it - quads.begin());
}

// All texts share this atlas, whatever their font.
const Texture* Text::MainTexture() const { return &TextLayout::Atlas(); }

std::vector<int> Text::LineStarts() const {
  // The result holds at least one line, starting at 0, even without a rectangle or any text.
  if (!GetRectTransform()) return {0};
  std::vector<int> starts = Measured(*this, FontSizeUsed(), true)->lineStarts;
  if (starts.empty()) starts.push_back(0);
  return starts;
}

// Anything new that changes the drawn glyphs must be put in the key as well, or a mesh kept under
// the old key would still seem current.
bool Text::AddMeshKey(MeshKey& key) const {
  AddRectAndColor(key);
  key.Put(text), key.Put(font), key.Put(fontSize), key.Put(fontStyle), key.Put(lineSpacing), key.Put(supportRichText);
  key.Put(alignment), key.Put(alignByGeometry), key.Put(horizontalOverflow), key.Put(verticalOverflow);
  key.Put(resizeTextForBestFit), key.Put(resizeTextMinSize), key.Put(resizeTextMaxSize), key.Put(rightToLeft);
  Canvas* canvas = GetCanvas();
  key.Put(canvas ? canvas->ScaleFactor() : 0.0f);
  // A full atlas starts over, and the glyphs' places in it with it.
  key.Put(TextLayout::AtlasGeneration());
  return true;
}

// Adds the quads in the layout's glyph order, which QuadCharacters() and CharacterQuad() rely on.
// Skipping or reordering any here would make their indices point at the wrong letters.
void Text::PopulateMesh(VertexHelper& vh) const {
  const Color c = DrawColor();
  for (const GlyphQuad& g : Drawn(*this)->glyphs) GraphicMesh::AddQuad(vh, g.position, g.uv, c);
}

}  // namespace engine
