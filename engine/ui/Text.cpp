#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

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
  static const char* names[] = {"b", "i", "size", "color", "material", "quad"};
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
}  // namespace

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

}  // namespace engine
