// Links in rich text: the link regions read from the markup and the hit test of a screen point against
// the laid-out characters (measured layout: a character is half the font size wide, a line one size high).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

namespace ui = engine::DefaultControls;

class TextLinksTest : public EngineFixture {
 protected:
  // A 200 x 40 text at font size 20: 20 characters of 10 units per line, lines 20 high.
  engine::Text* MakeText(const std::string& markup, engine::TextAnchor alignment = engine::TextAnchor::UpperLeft) {
    engine::Canvas* canvas = ui::CreateCanvas();
    engine::Text* text = ui::CreateText("Text", &canvas->GetTransform(), markup, {200, 40});
    text->fontSize = 20;
    text->alignment = alignment;
    canvas->UpdateLayout();
    return text;
  }
  // The screen point at the middle of character `column` of line `line`, for a left/upper aligned text.
  static engine::Vector2 At(const engine::Text& text, int line, float column) {
    const engine::Vector2 centre = engine::RectTransformUtility::ScreenCenter(*text.GetRectTransform(), nullptr);
    return {centre.x - 100 + column * 10 + 5, centre.y + 20 - line * 20 - 10};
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
  // 22 characters: the line holds 20, so "cy" wraps to the second line.
  engine::Text* text = MakeText("Read <link='a'>terms</link> and <link='b'>privacy</link>");
  struct Case {
    const char* where;
    int line;
    float column;
    int character;
    int link;
  };
  const Case cases[] = {
      {"plain text before", 0, 0, 0, -1},    {"first link", 0, 6, 6, 0},       {"between links", 0, 12, 12, -1},
      {"second link", 0, 16, 16, 1},        {"wrapped part of it", 1, 1, 21, 1}, {"past the line's end", 1, 5, -1, -1},
      {"above the text", -1, 3, -1, -1},    {"below the lines", 2, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const engine::Vector2 point = At(*text, c.line, c.column);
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
  EXPECT_EQ(text->FindIntersectingLink({centre.x, centre.y + 15}, nullptr), -1);
}

}  // namespace
}  // namespace vta::test
