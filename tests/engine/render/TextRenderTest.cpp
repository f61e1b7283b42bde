// Shaped text: wrapping, alignment, right-to-left order, Arabic joining, and glyphs drawn on a canvas.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/device/screen/Screen.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
namespace ui = engine::DefaultControls;

namespace {

TextSettings Box(float width, TextAnchor alignment = TextAnchor::UpperLeft, bool rtl = false) {
  TextSettings s;
  s.fontSize = 20;
  s.rect = Rect(0, 0, width, 200);
  s.alignment = alignment;
  s.rightToLeft = rtl;
  return s;
}

// The x of the glyph drawn for `letter` inside `text` (matched by its place in the atlas).
float XOf(const std::string& letter, const std::string& text, const TextSettings& s) {
  const TextBlock one = TextLayout::Layout(letter, s);
  EXPECT_EQ(one.glyphs.size(), 1u) << letter;
  const TextBlock all = TextLayout::Layout(text, s);
  for (const GlyphQuad& g : all.glyphs)
    if (!one.glyphs.empty() && g.uv == one.glyphs[0].uv) return g.position.x;
  ADD_FAILURE() << letter << " not found in " << text;
  return -1;
}

class TextRenderTest : public vta::test::RenderFixture {};

}  // namespace

TEST_F(TextRenderTest, LinesWrapAtSpacesAndAlign) {
  const TextBlock wide = TextLayout::Layout("Hello world", Box(1000));
  ASSERT_EQ(wide.lineWidths.size(), 1u);
  EXPECT_EQ(wide.glyphs.size(), 10u) << "the space has no glyph";
  const float width = wide.lineWidths[0];
  EXPECT_GT(width, 80);
  EXPECT_LT(width, 160);

  const TextBlock narrow = TextLayout::Layout("Hello world", Box(width * 0.7f));
  EXPECT_EQ(narrow.lineStarts, (std::vector<int>{0, 6})) << "the second line starts after the space";
  const TextBlock lines = TextLayout::Layout("one\ntwo\nthree", Box(1000));
  EXPECT_EQ(lines.lineStarts, (std::vector<int>{0, 4, 8}));

  auto leftmost = [](const TextBlock& b) {
    float x = 1e9f;
    for (auto& g : b.glyphs) x = std::min(x, g.position.x);
    return x;
  };
  EXPECT_LT(leftmost(TextLayout::Layout("Hi", Box(400, TextAnchor::UpperLeft))), 5);
  EXPECT_NEAR(leftmost(TextLayout::Layout("Hi", Box(400, TextAnchor::UpperRight))),
              400 - TextLayout::Layout("Hi", Box(400)).lineWidths[0], 3);
}

TEST_F(TextRenderTest, RightToLeftRunsReadFromTheRight) {
  // The first letter of a Hebrew word is its rightmost glyph.
  EXPECT_GT(XOf("ש", "שלום", Box(1000)), XOf("ם", "שלום", Box(1000)));
  const TextBlock word = TextLayout::Layout("שלום", Box(1000));
  const auto rightmost = std::max_element(word.glyphs.begin(), word.glyphs.end(), [](auto& a, auto& b) {
    return a.position.x < b.position.x;
  });
  EXPECT_EQ(rightmost->character, 0) << "glyphs keep the character they draw";
  // Mixed text: in a left-to-right paragraph the Latin word comes first on the left; in a right-to-left
  // one it comes first on the right.
  EXPECT_LT(XOf("a", "abc שלום", Box(1000)), XOf("ש", "abc שלום", Box(1000)));
  EXPECT_GT(XOf("a", "abc שלום", Box(1000, TextAnchor::UpperLeft, true)),
            XOf("ש", "abc שלום", Box(1000, TextAnchor::UpperLeft, true)));
}

TEST_F(TextRenderTest, ArabicLettersJoin) {
  // Shaped inside a word, a letter takes a joining form, not the glyph it has alone.
  const TextBlock alone = TextLayout::Layout("س", Box(1000));
  const TextBlock word = TextLayout::Layout("سلام", Box(1000));
  ASSERT_EQ(alone.glyphs.size(), 1u);
  ASSERT_FALSE(word.glyphs.empty());
  const auto rightmost = std::max_element(word.glyphs.begin(), word.glyphs.end(), [](auto& a, auto& b) {
    return a.position.x < b.position.x;
  });
  EXPECT_FALSE(rightmost->uv == alone.glyphs[0].uv);
}

TEST_F(TextRenderTest, TextOnACanvasDrawsItsGlyphsInItsRectangle) {
  Screen::SetResolution(200, 80);
  Canvas* canvas = ui::CreateCanvas("Canvas");
  Canvas::ForceUpdateCanvases();
  Text* english = ui::CreateText("English", &canvas->GetTransform(), "Hello", {200, 40});
  english->GetRectTransform()->SetAnchoredPosition({0, 20});
  english->fontSize = 24;
  english->color = Color::White();
  Text* hebrew = ui::CreateText("Hebrew", &canvas->GetTransform(), "שלום", {200, 40});
  hebrew->GetRectTransform()->SetAnchoredPosition({0, -20});
  hebrew->fontSize = 24;
  hebrew->rightToLeft = true;
  hebrew->alignment = TextAnchor::MiddleRight;
  hebrew->color = Color::White();

  RenderTexture rt(200, 80);
  rt.Clear(Color32(0, 0, 0, 255));
  RenderPipeline::RenderCanvas(*canvas, &rt);
  // Lit pixels per quarter of each line's band: English sits on the left, Hebrew on the right.
  auto lit = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += rt.GetPixel32(x, y).r > 128;
    return n;
  };
  EXPECT_GT(lit(0, 50, 40, 80), 40) << vta::test::SavePicture(rt, "TextOnACanvas");
  EXPECT_EQ(lit(150, 200, 40, 80), 0);
  EXPECT_GT(lit(150, 200, 0, 40), 40);
  EXPECT_EQ(lit(0, 50, 0, 40), 0);
}
