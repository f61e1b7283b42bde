// Links in rich text: the link regions read from the markup and the hit test of a screen point against
// the characters as drawn (points taken from the glyph quads of the text's own mesh).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

namespace ui = engine::DefaultControls;

class TextLinksTest : public EngineFixture {
 protected:
  // A 200 x 40 text at font size 20, its lines shown below its rectangle too.
  engine::Text* MakeText(const std::string& markup, engine::TextAnchor alignment = engine::TextAnchor::UpperLeft) {
    engine::Canvas* canvas = ui::CreateCanvas();
    engine::Text* text = ui::CreateText("Text", &canvas->GetTransform(), markup, {200, 40});
    text->fontSize = 20;
    text->alignment = alignment;
    text->verticalOverflow = engine::VerticalWrapMode::Overflow;
    canvas->UpdateLayout();
    return text;
  }
  // The screen point of a point in the text's rectangle.
  static engine::Vector2 ScreenOf(const engine::Text& text, engine::Vector2 local) {
    const engine::Vector2 centre = engine::RectTransformUtility::ScreenCenter(*text.GetRectTransform(), nullptr);
    return centre + local - text.GetRectTransform()->GetRect().Center();
  }
  // The rectangle of the glyph drawn for a shown character, taken from the text's mesh.
  static engine::Rect GlyphOf(const engine::Text& text, int character) {
    const int quad = text.CharacterQuad(character);
    EXPECT_GE(quad, 0) << "character " << character << " has no glyph";
    engine::VertexHelper mesh;
    engine::GraphicMesh::Build(text, mesh);
    if (quad < 0 || mesh.CurrentVertCount() < (quad + 1) * 4) return {};
    engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int v = quad * 4; v < quad * 4 + 4; ++v) {
      const engine::Vector3 p = mesh.Vertices()[static_cast<size_t>(v)].position;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
};

TEST_F(TextLinksTest, LinksAreCountedInShownCharactersAndTheirTagsAreNotShown) {
  engine::Text* text = MakeText("Read <u><link='terms'>terms</link></u> and\n<color=#30AFF2><link=\"pp\">privacy</link></color> <link=x>end");
  EXPECT_EQ(text->VisibleText(), "Read terms and\nprivacy end");
  const std::vector<engine::TextLink> links = text->Links();
  ASSERT_EQ(links.size(), 3u);
  struct Expect {
    const char* id;
    int first;
    int count;
  };
  const Expect expected[] = {{"terms", 5, 5}, {"pp", 14, 7}, {"x", 22, 3}};  // the last one is left open
  for (size_t i = 0; i < links.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(links[i].id, expected[i].id);
    EXPECT_EQ(links[i].firstCharacter, expected[i].first);
    EXPECT_EQ(links[i].characterCount, expected[i].count);
  }
  // Without rich text the tags are plain characters and there are no links.
  text->supportRichText = false;
  EXPECT_TRUE(text->Links().empty());
  EXPECT_NE(text->VisibleText().find("<link="), std::string::npos);
}

TEST_F(TextLinksTest, APointFindsTheCharacterAndTheLinkUnderItAcrossWrappedLines) {
  // "Read terms and " fills the first line; "privacy" wraps to the second.
  engine::Text* text = MakeText("Read <link='a'>terms</link> and <link='b'>privacy</link>");
  ASSERT_EQ(text->LineStarts(), (std::vector<int>{0, 15}));
  const engine::Rect lastGlyph = GlyphOf(*text, 21);
  struct Case {
    const char* where;
    engine::Vector2 local;
    int character;
    int link;
  };
  const engine::Rect box = text->GetRectTransform()->GetRect();
  const Case cases[] = {
      {"plain text before", GlyphOf(*text, 0).Center(), 0, -1},
      {"first link", GlyphOf(*text, 6).Center(), 6, 0},
      {"between links", GlyphOf(*text, 12).Center(), 12, -1},
      {"wrapped second link", GlyphOf(*text, 17).Center(), 17, 1},
      {"past the line's end", {lastGlyph.xMax() + 20, lastGlyph.Center().y}, -1, -1},
      {"above the text", {GlyphOf(*text, 3).Center().x, box.yMax() + 5}, -1, -1},
      {"below the lines", {GlyphOf(*text, 3).Center().x, box.yMax() - text->PreferredHeight() - 5}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const engine::Vector2 point = ScreenOf(*text, c.local);
    EXPECT_EQ(text->FindIntersectingCharacter(point, nullptr), c.character);
    EXPECT_EQ(text->FindIntersectingLink(point, nullptr), c.link);
  }
}

TEST_F(TextLinksTest, CentredTextPlacesItsLinksInTheMiddle) {
  engine::Text* text = MakeText("<link='only'>ab</link>", engine::TextAnchor::MiddleCenter);
  const engine::Vector2 centre = engine::RectTransformUtility::ScreenCenter(*text->GetRectTransform(), nullptr);
  EXPECT_EQ(text->FindIntersectingLink({centre.x - 5, centre.y}, nullptr), 0);
  EXPECT_EQ(text->FindIntersectingCharacter({centre.x + 5, centre.y}, nullptr), 1);
  // The rest of the rectangle is empty.
  EXPECT_EQ(text->FindIntersectingLink({centre.x - 60, centre.y}, nullptr), -1);
  EXPECT_EQ(text->FindIntersectingLink({centre.x, centre.y + text->PreferredHeight() / 2 + 3}, nullptr), -1);
}

}  // namespace
}  // namespace vta::test
