// Text measured as drawn: fit-content boxes, best fit, hit tests and the quads of single letters,
// each compared with the pixels the real renderer draws for the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/screen/Screen.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
namespace ui = engine::DefaultControls;

namespace {

// Lit pixels' bounds in screen pixels, from the bottom left; right and top are one past the last lit.
struct Ink {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool any = false;
  int Width() const { return right - left; }
  int Height() const { return top - bottom; }
  void Add(int x, int y) {
    if (!any) {
      left = x, bottom = y, right = x + 1, top = y + 1, any = true;
      return;
    }
    left = std::min(left, x), bottom = std::min(bottom, y);
    right = std::max(right, x + 1), top = std::max(top, y + 1);
  }
};

std::ostream& operator<<(std::ostream& out, const Ink& ink) {
  return out << "ink x " << ink.left << ".." << ink.right << " y " << ink.bottom << ".." << ink.top;
}

// Fades the quads of one shown character out, as a letter-by-letter effect does.
class FadeCharacter : public Component, public IMeshModifier {
 public:
  int character = -1;
  void ModifyMesh(VertexHelper& vh) override {
    const std::vector<int> letters = GetComponent<Text>()->QuadCharacters();
    std::vector<UIVertex> vertices = vh.Vertices();
    std::vector<int> indices = vh.Indices();
    for (size_t quad = 0; quad < letters.size(); ++quad)
      if (letters[quad] == character)
        for (size_t v = quad * 4; v < quad * 4 + 4 && v < vertices.size(); ++v) vertices[v].color.a = 0;
    vh.Clear();
    for (const UIVertex& v : vertices) vh.AddVert(v);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) vh.AddTriangle(indices[i], indices[i + 1], indices[i + 2]);
  }
};

class TextMeasureTest : public vta::test::RenderFixture {
 protected:
  static constexpr int kWidth = 480, kHeight = 240;

  void SetUp() override {
    RenderFixture::SetUp();
    Screen::SetResolution(kWidth, kHeight);
    canvas = ui::CreateCanvas("Canvas");
    Canvas::ForceUpdateCanvases();
  }

  // A white text centred on the canvas, the only one drawn (earlier ones are put away).
  Text* Make(const std::string& s, Vector2 size, bool rightToLeft = false, int fontSize = 32) {
    for (Transform* child : canvas->GetTransform().Children()) child->Object().SetActive(false);
    Text* t = ui::CreateText("Text", &canvas->GetTransform(), s, size);
    t->fontSize = fontSize;
    t->color = Color::White();
    t->rightToLeft = rightToLeft;
    t->alignment = rightToLeft ? TextAnchor::UpperRight : TextAnchor::UpperLeft;
    return t;
  }

  // Draws the canvas and returns the bounds of the pixels lit (or only of those lit in `except`'s
  // picture and not in this one, when given).
  Ink Draw(const std::string& name, const RenderTexture* except = nullptr) {
    Canvas::ForceUpdateCanvases();
    picture = std::make_unique<RenderTexture>(kWidth, kHeight);
    picture->Clear(Color32(0, 0, 0, 255));
    RenderPipeline::RenderCanvas(*canvas, picture.get());
    name_ = "TextMeasure-" + name;
    Ink ink;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool lit = picture->GetPixel32(x, y).r > 60;
        if (except ? (!lit && except->GetPixel32(x, y).r > 60) : lit) ink.Add(x, y);
      }
    return ink;
  }

  // A rectangle in a text's space, in screen pixels.
  static Rect OnScreen(const Text& t, const Rect& local) {
    const Vector2 centre = RectTransformUtility::ScreenCenter(*t.GetRectTransform(), nullptr);
    const Vector2 shift = centre - t.GetRectTransform()->GetRect().Center();
    return Rect(local.x + shift.x, local.y + shift.y, local.width, local.height);
  }
  static Rect Box(const Text& t) { return OnScreen(t, t.GetRectTransform()->GetRect()); }

  static void ExpectInside(const Ink& ink, const Rect& box, int slack = 1) {
    EXPECT_TRUE(ink.any);
    EXPECT_GE(ink.left, box.xMin() - slack) << ink;
    EXPECT_LE(ink.right, box.xMax() + slack) << ink;
    EXPECT_GE(ink.bottom, box.yMin() - slack) << ink;
    EXPECT_LE(ink.top, box.yMax() + slack) << ink;
  }

  // Saves the last picture drawn as a PNG (for failure messages) and returns its path.
  std::string Saved() const { return picture ? vta::test::SavePicture(*picture, name_) : std::string(); }

  Canvas* canvas = nullptr;
  std::unique_ptr<RenderTexture> picture;
  std::string name_;
};

TEST_F(TextMeasureTest, FitContentBoxesHoldTheirTextAsDrawn) {
  struct Case {
    const char* name;
    const char* text;
    bool rightToLeft;
    size_t lines;
  };
  const Case cases[] = {
      {"a word", "Loading", false, 1},
      {"two lines", "Good morning\nsee you soon", false, 2},
      {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", true, 1},
      {"Arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drawn with room to spare: the whole text, and with its last line once more, which shows how far
    // apart the font sets its lines.
    Make(c.text, {460, 220}, c.rightToLeft);
    const Ink free = Draw(std::string(c.name) + "-free");
    const std::string text = c.text;
    Make(text + "\n" + text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1), {460, 220},
         c.rightToLeft);
    const int pitch = Draw(std::string(c.name) + "-more").Height() - free.Height();

    Text* fitted = Make(c.text, {10, 10}, c.rightToLeft);
    auto* fitter = fitted->Object().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const Ink ink = Draw(c.name);
    const Rect box = Box(*fitted);
    EXPECT_FLOAT_EQ(box.width, fitted->PreferredWidth());
    EXPECT_FLOAT_EQ(box.height, fitted->PreferredHeight());
    EXPECT_EQ(fitted->LineStarts().size(), c.lines);
    EXPECT_TRUE(fitted->DrawnWhole());

    // Drawn whole in its box: the same glyphs as with room to spare, and inside the box.
    // (A pixel apart at most: a box's edge off the pixel grid blends a glyph's edge over one more.)
    EXPECT_NEAR(ink.Width(), free.Width(), 1) << Saved();
    EXPECT_NEAR(ink.Height(), free.Height(), 1) << Saved();
    ExpectInside(ink, box);
    // Not much larger than the glyphs: as wide as their advance (side bearings at most), as high as
    // the lines they are on, or as their ink where it reaches below the last line.
    EXPECT_LE(box.width - static_cast<float>(ink.Width()), 0.3f * 32) << ink;
    const float lines = static_cast<float>(c.lines) * static_cast<float>(pitch);
    EXPECT_GE(box.height, lines - 1.5f) << ink;
    EXPECT_LE(box.height, std::max(lines, box.yMax() - static_cast<float>(ink.bottom)) + 1.5f) << ink;
    // What is measured as drawn is where the pixels are.
    const Rect drawn = OnScreen(*fitted, fitted->DrawnBounds());
    EXPECT_NEAR(drawn.xMin(), ink.left, 1.5) << Saved();
    EXPECT_NEAR(drawn.xMax(), ink.right, 1.5) << Saved();
    EXPECT_NEAR(drawn.yMin(), ink.bottom, 1.5) << Saved();
    EXPECT_NEAR(drawn.yMax(), ink.top, 1.5) << Saved();
  }
}

TEST_F(TextMeasureTest, BestFitPicksTheLargestSizeThatReallyFits) {
  struct Case {
    const char* name;
    const char* text;
    Vector2 box;
    bool oneWord;  // a word cut inside shows as a second line
  };
  const Case cases[] = {
      {"lines bound by the height", "one two three four five six", {220, 90}, false},
      {"a word bound by the width", "Wonderful", {150, 120}, true},
      {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\x9C\xD7\x9B\xD7\x95\xD7\x9C\xD7\x9D", {140, 80}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* t = Make(c.text, c.box);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 90;
    const int size = t->FontSizeUsed();
    ASSERT_GT(size, 10);
    ASSERT_LT(size, 90);
    t->resizeTextForBestFit = false;
    const Rect box = Box(*t);
    // Fits: drawn in its box it shows what it shows without a bottom edge, inside the box, no word cut.
    auto fits = [&](int at) {
      t->fontSize = at;
      t->verticalOverflow = VerticalWrapMode::Overflow;
      t->horizontalOverflow = HorizontalWrapMode::Overflow;
      const Ink line = Draw(std::string(c.name) + "-unwrapped");
      t->horizontalOverflow = HorizontalWrapMode::Wrap;
      const Ink wrapped = Draw(std::string(c.name) + "-wrapped");
      t->verticalOverflow = VerticalWrapMode::Truncate;
      const Ink boxed = Draw(std::string(c.name) + "-boxed");
      const bool inside = boxed.left >= box.xMin() - 1 && boxed.right <= box.xMax() + 1 &&
                          boxed.bottom >= box.yMin() - 1 && boxed.top <= box.yMax() + 1;
      const bool whole = boxed.Width() == wrapped.Width() && boxed.Height() == wrapped.Height();
      const bool uncut = !c.oneWord || wrapped.Height() == line.Height();
      return inside && whole && uncut;
    };
    EXPECT_TRUE(fits(size)) << "size " << size << ": " << Saved();
    EXPECT_TRUE(t->DrawnWhole());
    EXPECT_FALSE(fits(size + 1)) << "size " << size + 1 << ": " << Saved();
    EXPECT_FALSE(t->DrawnWhole());
  }
}

TEST_F(TextMeasureTest, CaretAndCharacterHitTestsLandOnTheDrawnLetters) {
  struct Case {
    const char* name;
    const char* text;
    const char* prefix;  // the letters before the gap
    bool rightToLeft;
    int gap;  // shown characters in the prefix
  };
  const Case cases[] = {
      {"Latin", "Hello world", "He", false, 2},
      {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", "\xD7\xA9\xD7\x9C", true, 2},
      // Reh does not join the letter after it: the first two letters are drawn alone as in the word.
      {"Arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xD9\x85\xD8\xB1", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.prefix, {460, 60}, c.rightToLeft);
    const Ink prefix = Draw(std::string(c.name) + "-prefix");
    Text* t = Make(c.text, {460, 60}, c.rightToLeft);
    const Ink whole = Draw(c.name);
    ASSERT_TRUE(prefix.any && whole.any) << Saved();
    // The prefix's last letter ends where the gap after it is: its right edge, or its left one when
    // read from the right.
    const float edge = static_cast<float>(c.rightToLeft ? prefix.left : prefix.right);
    const float inside = c.rightToLeft ? edge + 3 : edge - 3;
    const float y = static_cast<float>(whole.bottom + whole.top) / 2;
    EXPECT_EQ(t->FindCaretIndex({edge, y}, nullptr), c.gap) << Saved();
    EXPECT_EQ(t->FindIntersectingCharacter({inside, y}, nullptr), c.gap - 1) << Saved();
    // Before the first letter and past the last.
    const float start = static_cast<float>(c.rightToLeft ? whole.right + 5 : whole.left - 5);
    const float end = static_cast<float>(c.rightToLeft ? whole.left - 5 : whole.right + 5);
    EXPECT_EQ(t->FindCaretIndex({start, y}, nullptr), 0);
    EXPECT_EQ(t->FindCaretIndex({end, y}, nullptr), t->CharacterCount());
    EXPECT_EQ(t->FindIntersectingCharacter({end, y}, nullptr), -1);
  }
}

TEST_F(TextMeasureTest, AFadedCharacterIsTheLetterItNamesAcrossSpaces) {
  // "ab cd": the space is character 2 and has no quad, so 'c' is character 3 and quad 2.
  Make("ab", {460, 60}, false, 40);
  const Ink ab = Draw("ab");
  Make("ab c", {460, 60}, false, 40);
  const Ink abc = Draw("ab-c");
  Text* t = Make("ab cd", {460, 60}, false, 40);
  const Ink all = Draw("ab-cd");
  const auto full = std::move(picture);
  EXPECT_EQ(t->CharacterQuad(2), -1);
  EXPECT_EQ(t->CharacterQuad(3), 2);
  EXPECT_EQ(t->QuadCharacters(), (std::vector<int>{0, 1, 3, 4}));

  t->Object().AddComponent<FadeCharacter>()->character = 3;
  const Ink kept = Draw("ab-cd-faded");
  const Ink gone = Draw("ab-cd-faded", full.get());
  // What faded is the 'c': right of "ab", ending where "ab c" ends; the 'd' is still drawn.
  ASSERT_TRUE(gone.any) << Saved();
  EXPECT_GE(gone.left, ab.right - 1) << gone;
  EXPECT_NEAR(gone.right, abc.right, 1) << gone;
  EXPECT_EQ(kept.right, all.right) << Saved();
  EXPECT_EQ(kept.left, all.left) << Saved();
}

}  // namespace
