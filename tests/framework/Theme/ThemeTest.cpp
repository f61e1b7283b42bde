// The theme's colours, icons and builders, drawn through the real renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Sprite.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/Theme/Theme.h"
#include "tests/support/RenderFixture.h"

namespace theme = vta::theme;
using engine::Color;
using engine::Color32;
using vta::test::PixelNear;

namespace {

// Checks the theme from its colour values to finished pixels. The plain tests work on values
// alone: contrast between palette colours, the alpha masks of icons, and hashes of painted
// sprites. The ThemeRenderTest cases build a canvas or a figure, render it into a texture and read
// single pixels back, with y counted from the bottom row. To32 joins the two sides: it turns a
// float theme colour into the byte colour that PixelNear compares, with alpha set to 255 whatever
// the input held.
Color32 To32(Color c) {
  // The clamp has to come before the cast: 1.2 would scale to 306 and wrap to 50 in a byte.
  // Rounding to nearest takes 0.5 (127.5) to 128.
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return Color32(b(c.r), b(c.g), b(c.b), 255);
}

TEST(ThemePalette, EveryNamedTextPairIsLegible) {
  struct Pair {
    const char* what;
    Color text, surface;
  } pairs[] = {
      {"ink on card", theme::palette::Ink, theme::palette::Card},
      {"ink on cream", theme::palette::Ink, theme::palette::Cream},
      {"ink on sky", theme::palette::Ink, theme::palette::Sky},
      {"soft ink on card", theme::palette::InkSoft, theme::palette::Card},
      {"link on card", theme::palette::Link, theme::palette::Card},
      {"white on curtain", theme::palette::OnFill, theme::palette::Curtain},
  };
  // EXPECT rather than ASSERT, so one run names every pair that falls short.
  for (const Pair& p : pairs) EXPECT_GE(theme::Contrast(p.text, p.surface), 4.5f) << p.what;
  // This list is kept by hand: a new button style is checked only once it is added here.
  for (auto style : {theme::ButtonStyle::Primary, theme::ButtonStyle::Go, theme::ButtonStyle::Close,
                     theme::ButtonStyle::Parents, theme::ButtonStyle::Accent, theme::ButtonStyle::Sun,
                     theme::ButtonStyle::Card})
    EXPECT_GE(theme::Contrast(theme::OnColor(style), theme::Fill(style)), 4.5f) << "button style " << int(style);
  // Pins the scale the 4.5 limits are read on: black against white gives (1 + 0.05) / (0 + 0.05) =
  // 21.
  EXPECT_NEAR(theme::Contrast(Color::Black(), Color::White()), 21.0f, 0.01f);
}

// Reduces each icon to a two-level mask of its alpha, so soft edges and colour play no part. Two
// icons that differ only in colour would count as the same picture.
TEST(ThemeIcons, EachIconIsItsOwnPictureAndUnknownNamesFallBack) {
  std::set<std::string> seen;
  for (const std::string& name : theme::IconNames()) {
    auto sprite = theme::Icon(name);
    // Stops the test here, because the next line dereferences the sprite.
    ASSERT_TRUE(sprite) << name;
    auto pixels = sprite->GetTexture()->GetPixels32();
    size_t inked = 0;
    std::string mask;
    for (const Color32& p : pixels) {
      inked += p.a > 127;
      mask.push_back(p.a > 127 ? '#' : '.');
    }
    // The inked part of the whole picture. Both limits are exclusive: of 100 pixels, 5 to 69 may
    // be inked.
    const double share = static_cast<double>(inked) / static_cast<double>(pixels.size());
    EXPECT_GT(share, 0.04) << name << " is nearly empty";
    EXPECT_LT(share, 0.7) << name << " is nearly a block";
    // insert reports false in second when an earlier icon already left the same mask.
    EXPECT_TRUE(seen.insert(mask).second) << name << " looks like another icon";
  }
  // The loop above sees only the names the theme lists, so an icon that went missing would pass
  // it. These names are therefore asked for outright.
  for (const char* needed : {"close", "back", "next", "previous", "play", "pause", "star", "camera", "paint", "scan",
                             "parents", "playroom", "islands", "avatar", "info", "question"})
    EXPECT_TRUE(theme::HasIcon(needed)) << needed;
  // Compares the textures, not their pixels: the fallback has to hand out the very texture that
  // "star" uses.
  EXPECT_EQ(theme::Icon("no such icon")->GetTexture(), theme::Icon("star")->GetTexture());
}

// Every picture the theme paints in code, to the byte as it was recorded (FNV-1a of its pixels): the
// screens built on them (the main menu among them) stay the same however the painting is done. A change
// of the art itself records the new values printed here.
TEST(ThemePictures, EachIsPaintedToTheByteAsRecorded) {
  // Feeds the channels one by one as r, g, b, a, so the result does not depend on how Color32 lies
  // in memory or on byte order. The multiplication is meant to overflow; unsigned arithmetic wraps
  // modulo 2^64.
  auto hash = [](const std::shared_ptr<engine::Sprite>& sprite) {
    uint64_t h = 14695981039346656037ull;
    for (const Color32& p : sprite->GetTexture()->GetPixels32())
      for (uint8_t byte : {p.r, p.g, p.b, p.a}) h = (h ^ byte) * 1099511628211ull;
    return h;
  };
  const struct {
    const char* name;
    std::shared_ptr<engine::Sprite> sprite;
    // Has to be an unsigned 64-bit value: several of the recorded hashes are above the signed
    // maximum.
    uint64_t recorded;
  } pictures[] = {
      {"backdrop sky", theme::BackgroundSprite(theme::Scenery::Sky), 16543798855311115004ull},
      {"backdrop evening", theme::BackgroundSprite(theme::Scenery::Evening), 17823015257992854663ull},
      {"backdrop tall sky", theme::BackgroundSprite(theme::Scenery::TallSky), 8098904864954016319ull},
      {"rounded", theme::RoundedSprite(), 14836116108936823093ull},
      {"disc", theme::DiscSprite(), 14968427303206524709ull},
      {"curtain", theme::CurtainSprite(), 9171437580172037225ull},
  };
  for (const auto& picture : pictures) EXPECT_EQ(hash(picture.sprite), picture.recorded) << picture.name;
  const std::map<std::string, uint64_t> icons = {
      {"avatar", 4710786265964366029ull}, {"back", 4624617296075647445ull}, {"book", 14904630506805331941ull},
      {"camera", 14890720568669477762ull}, {"check", 8624640166715784405ull}, {"close", 17276420851166046613ull},
      {"globe", 4136728504993384981ull}, {"hand", 15143162843968689293ull}, {"home", 15148648636424554975ull},
      {"info", 167899333514206317ull}, {"islands", 15931753404659555817ull}, {"jump", 5326065863821662629ull},
      {"lock", 5058228501364976549ull}, {"mail", 15144078674292836013ull}, {"music", 15637291336799456448ull},
      {"next", 16253335840034767045ull}, {"paint", 7325641032563970509ull}, {"parents", 3000178139631812502ull},
      {"pause", 11756057704937603189ull}, {"play", 16461293369886333397ull}, {"playroom", 9051533686721975817ull},
      {"previous", 2896366841422557317ull}, {"question", 1722593838899654346ull}, {"run", 10964016371593918619ull},
      {"scan", 8346499190181772789ull}, {"star", 14927569844094902589ull}, {"video", 1176193973882151221ull}};
  // Goes from the theme's names to the table, so a newly added icon fails until its hash is
  // recorded.
  for (const std::string& name : theme::IconNames()) {
    const auto found = icons.find(name);
    // The end check guards the dereference after it. An unlisted icon takes the same failure path
    // as a changed one, and the message prints the hash to record.
    EXPECT_TRUE(found != icons.end() && found->second == hash(theme::Icon(name)))
        << "icon " << name << ": " << hash(theme::Icon(name));
  }
}

class ThemeRenderTest : public vta::test::RenderFixture {};

// Builds a button at the centre of a 400 by 200 canvas and samples points worked out from its real
// size. The height is read back, not taken as 60, because MakeButton may raise it.
TEST_F(ThemeRenderTest, ButtonIsARoundedFilledFaceWithItsIconAndAFullTarget) {
  engine::Screen::SetResolution(400, 200);
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("Canvas");
  engine::Canvas::ForceUpdateCanvases();
  // Fills the whole canvas, so wherever the button leaves a pixel open the texture reads Cream.
  // The corner check depends on that.
  auto* back = engine::DefaultControls::CreateImage("Back", &canvas->GetTransform(), {400, 200});
  back->color = theme::palette::Cream;
  // Asked for less than a child's finger: it is made large enough.
  auto b = theme::MakeButton("Play", canvas->GetTransform(),
                             {.label = "Play", .icon = "play", .style = theme::ButtonStyle::Go, .size = {300, 60}});
  ASSERT_TRUE(b.button && b.icon && b.label);
  EXPECT_EQ(b.label->Object().Name(), "Text");
  const engine::Vector2 size = static_cast<engine::RectTransform&>(b.Object().GetTransform()).SizeDelta();
  EXPECT_GE(size.y, theme::kMinTarget);
  EXPECT_EQ(b.label->color.r, theme::palette::OnFill.r);

  engine::RenderTexture rt(400, 200);
  engine::RenderPipeline::RenderCanvas(*canvas, &rt);
  // The button is 300 wide about x = 200, so its left edge is 50. A height of 80, say, would put
  // its bottom edge at 100 - 40 = 60.
  const int left = 200 - 150, bottom = 100 - static_cast<int>(size.y / 2);
  // One pixel inside the bounding rectangle's corner, where a square face would already show its
  // fill.
  EXPECT_TRUE(PixelNear(rt, left + 1, bottom + 1, To32(theme::palette::Cream), 6)) << "the corner is rounded off";
  EXPECT_TRUE(PixelNear(rt, left + 14, 100 + 30, To32(theme::Fill(theme::ButtonStyle::Go)), 6)) << "the face";
  // Three pixels above the bottom edge the fill is darkened to 0.72. To32 sets alpha itself, so
  // scaling the colour cannot upset the comparison through alpha.
  EXPECT_TRUE(PixelNear(rt, 200, bottom + 3, To32(theme::Fill(theme::ButtonStyle::Go) * 0.72f), 8)) << "the lip";
  // The icon sits at the start of the row, white on the face.
  const engine::Vector2 iconAt = static_cast<engine::RectTransform&>(b.icon->GetTransform()).AnchoredPosition();
  // The icon's position is an offset from the button's centre, so adding 200 gives the texture
  // column. The sample lies 8 left of and 4 above the icon's centre.
  EXPECT_TRUE(PixelNear(rt, 200 + static_cast<int>(iconAt.x) - 8, 100 + 4, Color32(255, 255, 255, 255), 10))
      << "the play triangle";
}

// A figure's parts are solid, so what shows is what is nearest: each kind's eyes stand out of its head and
// are seen on its face from the front, not hidden inside it.
TEST_F(ThemeRenderTest, EachFigureKindShowsItsEyesOnItsFace) {
  using Kind = theme::FigureSpec::Kind;
  for (const auto& [kind, what] : {std::pair{Kind::Child, "child"}, {Kind::Bear, "bear"}, {Kind::Bird, "bird"}}) {
    SCOPED_TRACE(what);
    engine::SceneObject* figure = theme::Figure("Figure", nullptr, {.height = 4, .kind = kind});
    // Dereferenced without a check, so each figure kind must have a part named EyeLeft.
    const engine::Transform& eye = *figure->GetTransform().Find("EyeLeft");
    auto target = std::make_shared<engine::RenderTexture>(128, 128, 24);
    auto* cam = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->GetTransform().SetPosition({0, 3, -10});
    cam->orthographic = true;
    // Half the visible height: with the camera at y = 3 the picture spans y 2 to 4, the upper half
    // of a figure 4 tall.
    cam->orthographicSize = 1;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = theme::palette::Cream;
    cam->targetTexture = target;
    cam->Render();
    const engine::Vector3 at = cam->WorldToViewportPoint(eye.Position());
    // Viewport coordinates run from 0 to 1. An eye at y = 3.2 gives (3.2 - 2) / 2 = 0.6, which is
    // row 76 of 128.
    const Color32 p = target->GetPixel32(static_cast<int>(at.x * 128), static_cast<int>(at.y * 128));
    // Tests the largest channel, so all three must be dark; a strongly coloured surface fails even
    // if two channels are low.
    EXPECT_LT(static_cast<int>(std::max({p.r, p.g, p.b})), 60) << "the eye, dark, not the head round it";
    // Removed at once, because the next kind is built in the same place and would be drawn
    // together with this one.
    engine::DestroyImmediate(figure);
    engine::DestroyImmediate(&cam->Object());
  }
}

// Renders the same canvas twice into one texture, without and then with a dialog, and compares the
// same sky pixel in both.
TEST_F(ThemeRenderTest, BackgroundIsAWarmSceneAndDialogsLetTheSceneShowThrough) {
  engine::Screen::SetResolution(320, 180);
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("Canvas");
  engine::Canvas::ForceUpdateCanvases();
  theme::Background(canvas->GetTransform());
  engine::RenderTexture rt(320, 180);
  engine::RenderPipeline::RenderCanvas(*canvas, &rt);
  std::set<uint32_t> colours;
  for (int y = 0; y < 180; y += 3)
    for (int x = 0; x < 320; x += 3) {
      const Color32 p = rt.GetPixel32(x, y);
      // Keeps the top four bits of each channel, so slight shading counts as one colour: (200,
      // 100, 50) becomes 0xC63.
      colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    }
  EXPECT_GT(colours.size(), 12u) << "a picture, not one colour";
  const Color32 sky = rt.GetPixel32(10, 170);
  EXPECT_GT(sky.b, 180) << "sky at the top";

  theme::Dialog("Box", canvas->GetTransform(), {200, 100});
  engine::RenderPipeline::RenderCanvas(*canvas, &rt);
  // At x = 10 the point is clear of the card, which covers x 60 to 260, so only the scrim can have
  // changed it.
  const Color32 dimmed = rt.GetPixel32(10, 170);
  EXPECT_LT(dimmed.b, sky.b);
  EXPECT_GT(dimmed.b, 40) << "the scene still shows behind the scrim";
  EXPECT_TRUE(PixelNear(rt, 160, 95, To32(theme::palette::Card), 4)) << "the card";
}

}  // namespace
