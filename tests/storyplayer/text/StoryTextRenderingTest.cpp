// Story texts on the player's text control: content, style, best fit, and right-to-left lines and
// letter forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/text/StoryPlayerUIText.h"
#include "storyplayer/text/StoryTextRenderer.h"
#include "storyplayer/text/StoryTextUtils.h"
#include "tests/storyplayer/StoryTestScene.h"

namespace vta::test {
namespace {

TEST(StoryTextUtilsTest, RtlFixGivesPresentationForms) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      // Farsi yeh and keheh become the isolated yeh and kaf before shaping.
      {"persian letters", "\u06A9\u06CC", "\uFED9\uFEF1"},
      // Seen initial, lam-alef ligature (final form), meem isolated.
      {"joined word with ligature", "\u0633\u0644\u0627\u0645", "\uFEB3\uFEFC\uFEE1"},
      // An alef with hamza above, shaped isolated, is drawn as alef with madda above.
      {"alef with hamza", "\u0623", "\u0622"},
      // Western digits and latin letters stay as they are; a diacritic stays on its (isolated) letter.
      {"digits and marks", "abc 123 \u0628\u064E", "abc 123 \uFE8F\u064E"},
  };
  for (const Case& c : cases) EXPECT_EQ(StoryTextUtils::RtlFix(c.in), c.out) << c.name;
}

class StoryTextRendererTest : public StoryTestFixture {
 protected:
  // A text of a story (so its style falls back to the story's), shown in a box of `width` x `height`.
  StoryPlayerUIText& Show(const std::string& textJson, StoryElementSize size, float width = 600, float height = 300) {
    story = std::make_unique<Story>(
        ReadStory(R"({"Pages":[{"Elements":[{"Text":)" + textJson + "}]}]}"));
    auto* object = engine::SceneObject::Create("Text", &scene.Page->GetTransform());
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({width, height});
    auto* renderer = object->AddComponent<StoryTextRenderer>();
    renderer->RenderText(story->Pages[0].Elements[0].Text, size);
    return *renderer->m_TextRenderer;
  }

  std::unique_ptr<Story> story;
};

TEST_F(StoryTextRendererTest, ContentAndStyle) {
  StoryPlayerUIText& text = Show(R"({"_String":{"Value":"one\\ntwo"}})", {400, 100});
  EXPECT_EQ(text.text, "one\ntwo");
  EXPECT_FALSE(text.IsRTL);
  EXPECT_EQ(text.alignment, engine::TextAnchor::MiddleCenter);
  // No colour set anywhere along the chain: white.
  EXPECT_EQ(text.color, engine::Color::White());
  EXPECT_TRUE(text.resizeTextForBestFit);

  StoryPlayerUIText& styled = Show(
      R"({"_String":{"Value":"x"},"UserDefinedAttributes":{"_FontSize":33,"_MinSize":12,"_MaxSize":50,
          "_Color":{"RGB":"FF0000"}}})", {-1, 100});
  EXPECT_EQ(styled.fontSize, 33);
  EXPECT_EQ(styled.resizeTextMinSize, 12);
  EXPECT_EQ(styled.resizeTextMaxSize, 50);
  EXPECT_EQ(styled.color, (engine::Color{1, 0, 0, 1}));
  // A fit-content side is never shrunk to fit.
  EXPECT_FALSE(styled.resizeTextForBestFit);
}

// Records what it is asked and substitutes a placeholder.
class Substitute : public StoryPlayerDefaultDelegate {
 public:
  std::optional<std::string> WillRenderText(const std::string& original) override {
    asked = original;
    if (original.find("{name}") == std::string::npos) return std::nullopt;
    return "Hello Mia";
  }
  std::string asked;
};

TEST_F(StoryTextRendererTest, TheDelegateSubstitutesAndARefreshAsksAgain) {
  auto substitute = std::make_shared<Substitute>();
  context->TextRendererDelegate = substitute;
  context->Language = StoryLanguage::French;

  StoryPlayerUIText& text = Show(
      R"({"_String":{"Value":"Hello {name}","Translations":[{"Language":3,"Value":"Bonjour"}]}})", {400, 100});
  EXPECT_EQ(substitute->asked, "Bonjour");
  EXPECT_EQ(text.text, "Bonjour");
  // French is drawn as stored.
  EXPECT_FALSE(text.IsRTL);
  EXPECT_EQ(text.DisplayedText(), "Bonjour");

  context->Language = StoryLanguage::English;
  text.GetComponent<StoryTextRenderer>()->ForceTextContentRefresh();
  EXPECT_EQ(text.text, "Hello Mia");
}

TEST_F(StoryTextRendererTest, RightToLeftTextIsDrawnInItsLaidOutLinesEachShaped) {
  context->Language = StoryLanguage::Hebrew;
  const std::string word = "\u05E9\u05DC\u05D5\u05DD";  // a Hebrew word (no letter forms to take)
  // Narrow enough for one word per line.
  StoryPlayerUIText& text = Show(R"({"_String":{"Value":")" + word + " " + word + " " + word +
                                     R"("},"UserDefinedAttributes":{"_FontSize":40}})",
                                 {-1, -1}, 140, 400);
  EXPECT_TRUE(text.IsRTL);
  ASSERT_EQ(text.LineStarts().size(), 3u);
  const std::string drawn = text.DisplayedText();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 2) << drawn;
  EXPECT_EQ(text.BaseText(), word + " " + word + " " + word);

  context->Language = StoryLanguage::Arabic;
  StoryPlayerUIText& arabic = Show(R"({"_String":{"Value":"\u0633\u0644\u0627\u0645"}})", {-1, -1});
  // One line: shaped as a whole, no line feed added.
  EXPECT_EQ(arabic.DisplayedText(), "\uFEB3\uFEFC\uFEE1");
}

// The glyph quads a control draws: where each lies and which part of the atlas it shows.
std::vector<std::pair<engine::Vector3, engine::Vector2>> DrawnQuads(const StoryPlayerUIText& text) {
  engine::VertexHelper vh;
  text.PopulateMesh(vh);
  std::vector<std::pair<engine::Vector3, engine::Vector2>> quads;
  for (const engine::UIVertex& v : vh.Vertices()) quads.emplace_back(v.position, v.uv0);
  return quads;
}

// A right-to-left text once drawn and then changed (its text, its box) draws what a control shown in the
// changed state from the start draws: the shaped text kept from before is never drawn stale.
TEST_F(StoryTextRendererTest, AShapedTextIsDrawnAnewWhenItsTextOrLinesChange) {
  const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD";  // a word of four letters
  const std::string hebrew3 = hebrew + " " + hebrew + " " + hebrew;
  const std::string arabic = "\u0633\u0644\u0627\u0645";  // its letters join
  const std::string arabic2 = arabic + " \u0645\u0631\u062D\u0628\u0627";
  struct Case {
    const char* name;
    StoryLanguage language;
    std::string before, after;
    float widthBefore, widthAfter;
  } cases[] = {
      {"a Hebrew text replaced", StoryLanguage::Hebrew, hebrew3, hebrew + " " + hebrew, 140, 140},
      {"an Arabic text replaced", StoryLanguage::Arabic, arabic, arabic2, 600, 600},
      {"a Hebrew box widened to one line", StoryLanguage::Hebrew, hebrew3, hebrew3, 140, 600},
      {"an Arabic box narrowed to two lines", StoryLanguage::Arabic, arabic2, arabic2, 600, 140},
  };
  const auto json = [](const std::string& value) {
    return R"({"_String":{"Value":")" + value + R"("},"UserDefinedAttributes":{"_FontSize":40}})";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context->Language = c.language;
    StoryPlayerUIText& changed = Show(json(c.before), {-1, -1}, c.widthBefore, 400);
    ASSERT_TRUE(changed.IsRTL);
    const std::string drawnBefore = changed.DisplayedText();
    const auto quadsBefore = DrawnQuads(changed);
    changed.text = c.after;
    changed.GetRectTransform()->SetSizeDelta({c.widthAfter, 400});
    const StoryPlayerUIText& fresh = Show(json(c.after), {-1, -1}, c.widthAfter, 400);
    EXPECT_EQ(changed.DisplayedText(), fresh.DisplayedText());
    EXPECT_NE(changed.DisplayedText(), drawnBefore);
    EXPECT_EQ(DrawnQuads(changed), DrawnQuads(fresh));
    EXPECT_NE(DrawnQuads(changed), quadsBefore);
  }
}

}  // namespace
}  // namespace vta::test
