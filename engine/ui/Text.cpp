#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/media/Texture2D.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
namespace {
constexpr float kCharWidth = 0.5f;  // of the font size

int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsRichTag(const std::string& tag) {
  static const char* names[] = {"b", "i", "u", "size", "color", "material", "quad", "link"};
  std::string name = tag;
  if (!name.empty() && name[0] == '/') name.erase(0, 1);
  name = name.substr(0, name.find('='));
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '\n') out.emplace_back();
    else out.back() += c;
  }
  return out;
}
// The id of a "link=..." tag body, without its quotes.
std::string LinkId(const std::string& tag) {
  std::string id = tag.substr(tag.find('=') + 1);
  if (id.size() >= 2 && (id.front() == '\'' || id.front() == '"') && id.back() == id.front())
    id = id.substr(1, id.size() - 2);
  return id;
}
}  // namespace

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

int Text::FindIntersectingCharacter(Vector2 screenPoint, const Camera* camera) const {
  auto* rt = GetRectTransform();
  Vector2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local)) return -1;
  const Rect r = rt->GetRect();
  const int size = FontSizeUsed();
  const float charWidth = kCharWidth * size;
  const float lineHeight = size * lineSpacing;
  if (charWidth <= 0 || lineHeight <= 0) return -1;

  // Lines as drawn: each logical line cut into pieces of as many characters as the width holds.
  struct Line {
    int first;
    int count;
  };
  std::vector<Line> lines;
  int shown = 0;
  for (auto& logical : Lines(VisibleText())) {
    const int n = CodePoints(logical);
    int perLine = n;
    if (horizontalOverflow == HorizontalWrapMode::Wrap && r.width > 0 && n * charWidth > r.width)
      perLine = std::max(1, static_cast<int>(std::floor(r.width / charWidth)));
    int done = 0;
    do {
      const int count = std::min(perLine, n - done);
      lines.push_back(Line{shown + done, count});
      done += count;
    } while (done < n);
    shown += n;
  }

  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float total = lines.size() * lineHeight;
  const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) / 2 : r.y + total;
  const float fromTop = top - local.y;
  if (fromTop < 0 || fromTop >= total) return -1;
  const Line& line = lines[static_cast<size_t>(fromTop / lineHeight)];
  const float width = line.count * charWidth;
  const float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) / 2 : r.x + r.width - width;
  const float fromLeft = local.x - left;
  if (fromLeft < 0 || fromLeft >= width) return -1;
  return line.first + static_cast<int>(fromLeft / charWidth);
}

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

float Text::PreferredWidth() const {
  float widest = 0;
  for (auto& line : Lines(VisibleText())) widest = std::max(widest, CodePoints(line) * kCharWidth * FontSizeUsed());
  return widest;
}

float Text::PreferredHeight() const {
  int size = FontSizeUsed();
  return LineCount(size) * size * lineSpacing;
}

int Text::LineCount(int size) const {
  auto* rt = GetRectTransform();
  float width = rt ? rt->GetRect().width : 0;
  int lines = 0;
  for (auto& line : Lines(VisibleText())) {
    float w = CodePoints(line) * kCharWidth * size;
    if (horizontalOverflow == HorizontalWrapMode::Wrap && width > 0 && w > width)
      lines += static_cast<int>(std::ceil(w / width));
    else
      lines += 1;
  }
  return lines;
}

int Text::FontSizeUsed() const {
  if (!resizeTextForBestFit) return fontSize;
  auto* rt = GetRectTransform();
  if (!rt) return fontSize;
  Rect r = rt->GetRect();
  int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = std::max(resizeTextMinSize, resizeTextMaxSize);
  for (int size = hi; size > lo; --size) {
    bool fitsHeight = LineCount(size) * size * lineSpacing <= r.height;
    bool fitsWidth = true;
    if (horizontalOverflow == HorizontalWrapMode::Overflow) {
      for (auto& line : Lines(VisibleText()))
        if (CodePoints(line) * kCharWidth * size > r.width) fitsWidth = false;
    }
    if (fitsHeight && fitsWidth) return size;
  }
  return lo;
}

const Texture* Text::MainTexture() const { return &TextLayout::Atlas(); }

namespace {
TextSettings SettingsOf(const Text& t, const RectTransform& rt) {
  TextSettings settings;
  settings.font = t.font;
  settings.style = t.fontStyle;
  settings.fontSize = t.FontSizeUsed();
  if (Canvas* canvas = t.GetCanvas()) settings.scale = canvas->ScaleFactor();
  settings.lineSpacing = t.lineSpacing;
  settings.alignment = t.alignment;
  settings.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
  settings.truncate = t.verticalOverflow == VerticalWrapMode::Truncate;
  settings.rightToLeft = t.rightToLeft;
  settings.rect = rt.GetRect();
  return settings;
}
}  // namespace

std::vector<int> Text::LineStarts() const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return {0};
  TextSettings settings = SettingsOf(*this, *rt);
  settings.truncate = false;
  std::vector<int> starts = TextLayout::Layout(VisibleText(), settings).lineStarts;
  if (starts.empty()) starts.push_back(0);
  return starts;
}

void Text::PopulateMesh(VertexHelper& vh) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const Color c = DrawColor();
  for (const GlyphQuad& g : TextLayout::Layout(DisplayedText(), SettingsOf(*this, *rt)).glyphs)
    GraphicMesh::AddQuad(vh, g.position, g.uv, c);
}

}  // namespace engine
