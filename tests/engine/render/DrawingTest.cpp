// Quads, blits, clears and read-back on the real renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/media/drawing/Material.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/device/screen/Screen.h"
#include "engine/render/GL.h"
#include "engine/render/RecordingDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
using vta::test::PixelNear;

namespace {

// A pen that blends with the factors its material names, as painting does.
void RegisterPen() {
  ShaderDesc pen;
  pen.fragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { fragColor = vec4(_Color.rgb, texture(_MainTex, v_uv).a * _Color.a); }
)";
  pen.srcColor = BlendFactor::FromProperty("_BlendSrc", BlendMode::SrcAlpha);
  pen.dstColor = BlendFactor::FromProperty("_BlendDst", BlendMode::OneMinusSrcAlpha);
  Shader::Register("Test/Pen", pen);
}

std::shared_ptr<Texture2D> Solid(Color32 c, int size = 4) {
  auto t = std::make_shared<Texture2D>(size, size);
  t->Fill(c);
  t->Apply();
  return t;
}

// A screen quad in clip space from the left edge to `right`, at depth `z`, written to the depth buffer and
// tested against it when `test`.
void DepthQuad(float right, float z, Color colour, bool test) {
  const RenderVertex v[4] = {{{-1, -1, z}, {0, 0, -1}, {0, 0}, colour},
                             {{-1, 1, z}, {0, 0, -1}, {0, 1}, colour},
                             {{right, 1, z}, {0, 0, -1}, {1, 1}, colour},
                             {{right, -1, z}, {0, 0, -1}, {1, 0}, colour}};
  const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  DrawCall call;
  call.vertices = v;
  call.indices = idx;
  call.depthTest = test;
  call.depthWrite = true;
  RenderDevice::Get().Draw(nullptr, call);
}

class DrawingTest : public vta::test::RenderFixture {};

}  // namespace

TEST_F(DrawingTest, PenStampsPaintAndEraseByTheirBlendFactors) {
  RegisterPen();
  RenderTexture canvas(32, 32);
  auto brush = Solid(Color32(255, 255, 255, 255));
  Material pen("Test/Pen");
  pen.SetColor("_Color", Color(1, 0, 0, 1));

  struct Case {
    const char* what;
    float src, dst;
    Color32 inside;
  };
  const Case cases[] = {
      {"paint: source x alpha + destination x (1 - alpha)", 5, 10, Color32(255, 0, 0, 255)},
      {"erase: destination x (1 - alpha) only", 0, 10, Color32(0, 0, 0, 0)},
      {"additive", 1, 1, Color32(255, 0, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderTexture::SetActive(&canvas);
    GL::Clear(true, true, Color(0, 0, 1, 1));
    pen.SetFloat("_BlendSrc", c.src);
    pen.SetFloat("_BlendDst", c.dst);
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 32, 0, 32);
    EXPECT_TRUE(Graphics::DrawTexture(Rect(8, 8, 8, 8), *brush, &pen));
    GL::PopMatrix();
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(PixelNear(canvas, 12, 12, c.inside));
    EXPECT_TRUE(PixelNear(canvas, 2, 2, Color32(0, 0, 255, 255)));  // outside the stamp
    EXPECT_TRUE(PixelNear(canvas, 16, 12, Color32(0, 0, 255, 255)));  // the stamp's right edge is open
  }
}

TEST_F(DrawingTest, StampsDrawnTogetherGiveThePictureOfStampsDrawnOneByOne) {
  // A soft round brush laid along a curve at fractional positions, so stamps overlap and blend over the
  // ones before them: drawing them in one call must give every pixel the separate draws give.
  RegisterPen();
  auto brush = std::make_shared<Texture2D>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 8.0f;
      brush->SetPixel32(x, y, Color32(255, 255, 255, static_cast<uint8_t>(255 * std::max(0.0f, 1 - d))));
    }
  brush->Apply();
  std::vector<Rect> stamps;
  for (int i = 0; i < 40; ++i) {
    const float t = static_cast<float>(i) / 40;
    stamps.emplace_back(4 + 44 * t, 24 + 14 * std::sin(t * 6.28f), 12.5f, 12.5f);
  }
  Material pen("Test/Pen");
  pen.SetColor("_Color", Color(0.2f, 0.6f, 1, 0.55f));
  auto draw = [&](bool together) {
    auto canvas = std::make_unique<RenderTexture>(64, 64);
    RenderTexture::SetActive(canvas.get());
    GL::Clear(true, true, Color(1, 0.5f, 0, 0.8f));
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 64, 0, 64);
    if (together) {
      EXPECT_TRUE(Graphics::DrawTextures(stamps, *brush, &pen));
    } else {
      for (const Rect& r : stamps) Graphics::DrawTexture(r, *brush, &pen);
    }
    GL::PopMatrix();
    RenderTexture::SetActive(nullptr);
    const auto pixels = canvas->Pixels();
    return std::vector<Color32>(pixels.begin(), pixels.end());
  };
  const struct {
    const char* what;
    float src, dst;
  } cases[] = {{"paint", 5, 10}, {"erase", 0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pen.SetFloat("_BlendSrc", c.src);
    pen.SetFloat("_BlendDst", c.dst);
    const std::vector<Color32> single = draw(false);
    EXPECT_NE(single, std::vector<Color32>(single.size(), single.front())) << "the stroke left its mark";
    EXPECT_EQ(draw(true), single);
  }
  EXPECT_TRUE(Graphics::DrawTextures({}, *brush, &pen)) << "no stamps: nothing drawn, no fault";
}

// Screen draws made between BeginFrame and EndFrame wait, so what an opaque full-screen layer paints over
// is left out and draws in one state go together: the picture must be the one the draws give made at once,
// for layers that cover everything and for those that only nearly do.
TEST_F(DrawingTest, TheScreensWaitingDrawsGiveThePictureOfTheDrawsMadeAtOnce) {
  Screen::SetResolution(64, 64);
  RegisterPen();
  RenderDevice& device = RenderDevice::Get();
  auto picture = [&](bool waiting, const std::function<void()>& draws) {
    device.Clear(nullptr, true, true, Color(1, 0, 1, 1), Rect());  // what a wrongly left-out draw would show
    if (waiting) device.BeginFrame();
    GL::Clear(true, true, Color(0, 0, 1, 1));
    draws();
    if (waiting) device.EndFrame();
    int w = 0, h = 0;
    return device.ReadScreen(w, h);
  };
  auto stamp = [](Rect r, const Texture& t, const Material* m = nullptr) { EXPECT_TRUE(Graphics::DrawTexture(r, t, m)); };
  const auto red = Solid(Color32(255, 0, 0, 255)), green = Solid(Color32(0, 255, 0, 255));
  auto holed = Solid(Color32(0, 255, 0, 255), 8);
  holed->filterMode = FilterMode::Point;
  holed->SetPixel32(2, 2, Color32(0, 255, 0, 0));  // a transparent texel over pixels 16..23
  holed->Apply();
  Material faint("UI/Default");
  faint.SetColor("_Color", Color(1, 1, 1, 0.99f));
  Material additive("Test/Pen");
  additive.SetColor("_Color", Color(0, 1, 0, 1));
  additive.SetFloat("_BlendSrc", 1);
  additive.SetFloat("_BlendDst", 1);
  const Rect screen(0, 0, 64, 64), spot(14, 14, 12, 12);
  // A quad over the left half at a depth, written to the depth buffer; tested against it when `test`.
  auto flat = [](float z, Color colour, bool test) { DepthQuad(0, z, colour, test); };

  const struct {
    const char* what;
    std::function<void()> draws;
  } cases[] = {
      {"an opaque layer over everything, then more", [&] {
         stamp(spot, *red);
         stamp(screen, *green);
         stamp(Rect(40, 40, 8, 8), *red);
       }},
      {"a layer with one transparent texel", [&] { stamp(spot, *red), stamp(screen, *holed); }},
      {"a layer a pixel short of the edge", [&] { stamp(Rect(0, 0, 64, 64), *red), stamp(Rect(1, 0, 63, 64), *green); }},
      {"a nearly opaque layer", [&] { stamp(spot, *red), stamp(screen, *green, &faint); }},
      {"an additive layer", [&] { stamp(spot, *red), stamp(screen, *green, &additive); }},
      {"a layer writing depth that is cleared, under a cover", [&] {
         flat(-0.5f, Color::Red(), false);
         device.Clear(nullptr, true, false, Color(), Rect());
         stamp(screen, *green);
         flat(0.5f, Color(1, 1, 0, 1), true);
       }},
      {"a layer writing depth that stays, under a cover", [&] {
         flat(-0.5f, Color::Red(), false);
         stamp(screen, *green);
         flat(0.5f, Color(1, 1, 0, 1), true);
       }},
      {"stamps in one state, overlapping", [&] {
         for (int i = 0; i < 6; ++i) stamp(Rect(4.0f + 5 * i, 10, 12, 12), *red, &faint);
         stamp(Rect(20, 30, 10, 10), *green);
         stamp(Rect(24, 34, 10, 10), *green);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Color32> atOnce = picture(false, c.draws);
    EXPECT_EQ(picture(true, c.draws), atOnce);
  }

  // A waiting draw samples its textures as they were when it was made.
  auto changing = Solid(Color32(255, 0, 0, 255));
  RenderTexture target(4, 4);
  target.Clear(Color32(255, 255, 0, 255));
  const std::vector<Color32> later = picture(true, [&] {
    stamp(Rect(0, 0, 8, 8), *changing);
    changing->Fill(Color32(0, 255, 0, 255));
    changing->Apply();
    stamp(Rect(8, 0, 8, 8), *changing);
    stamp(Rect(16, 0, 8, 8), target);
    target.Clear(Color32(0, 255, 255, 255));
  });
  EXPECT_EQ(later[4 * 64 + 4], Color32(255, 0, 0, 255)) << "the texture before it changed";
  EXPECT_EQ(later[4 * 64 + 12], Color32(0, 255, 0, 255)) << "the texture after";
  EXPECT_EQ(later[4 * 64 + 20], Color32(255, 255, 0, 255)) << "the render texture before it was cleared";

  // A texture made for one draw and freed before the frame ends is still drawn with.
  const std::vector<Color32> freed = picture(true, [&] {
    stamp(Rect(0, 0, 8, 8), *Solid(Color32(255, 0, 0, 255)));
    auto picked = std::make_unique<RenderTexture>(4, 4);
    picked->Clear(Color32(0, 255, 0, 255));
    stamp(Rect(8, 0, 8, 8), *picked);
    picked.reset();
    stamp(Rect(16, 0, 8, 8), *green);
  });
  EXPECT_EQ(freed[4 * 64 + 4], Color32(255, 0, 0, 255)) << "a freed texture";
  EXPECT_EQ(freed[4 * 64 + 12], Color32(0, 255, 0, 255)) << "a freed render texture";
  EXPECT_EQ(freed[4 * 64 + 20], Color32(0, 255, 0, 255)) << "a draw after them";
}

// A recorder passes a frame on unchanged and keeps its clears and draws in order, each with its own copy
// of the vertices (the drawer's are gone once the draw returns).
TEST_F(DrawingTest, ARecordedFrameIsTheFrameDrawnAndKeepsEachDrawAsMade) {
  Screen::SetResolution(32, 32);
  const auto red = Solid(Color32(255, 0, 0, 255)), green = Solid(Color32(0, 255, 0, 255));
  auto frame = [&] {
    RenderDevice& device = RenderDevice::Get();
    device.BeginFrame();
    device.Clear(nullptr, true, true, Color(0, 0, 1, 1), Rect());
    EXPECT_TRUE(Graphics::DrawTexture(Rect(2, 2, 8, 8), *red));
    EXPECT_TRUE(Graphics::DrawTexture(Rect(12, 4, 6, 10), *green));
    device.EndFrame();
    int w = 0, h = 0;
    return device.ReadScreen(w, h);
  };
  const std::vector<Color32> plain = frame();
  auto recorder = std::make_unique<RecordingDevice>(RenderDevice::Get());
  const RecordingDevice& record = *recorder;
  auto real = RenderDevice::Install(std::move(recorder));
  const std::vector<Color32> recorded = frame();
  auto installed = RenderDevice::Install(std::move(real));
  EXPECT_EQ(recorded, plain);

  const auto& commands = record.Commands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_TRUE(commands[0]->clear && commands[0]->clearColor && commands[0]->clearDepth);
  EXPECT_EQ(commands[0]->color, Color(0, 0, 1, 1));
  const struct {
    const Texture* texture;
    Rect rect;
  } draws[] = {{red.get(), Rect(2, 2, 8, 8)}, {green.get(), Rect(12, 4, 6, 10)}};
  for (size_t i = 0; i < 2; ++i) {
    const RecordedCommand& c = *commands[i + 1];
    EXPECT_FALSE(c.clear);
    EXPECT_EQ(c.call.mainTexture, draws[i].texture);
    ASSERT_EQ(c.call.vertices.data(), c.vertices.data());
    ASSERT_FALSE(c.vertices.empty());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const RenderVertex& v : c.call.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    EXPECT_EQ(Rect(x0, y0, x1 - x0, y1 - y0), draws[i].rect);
  }
}

// A layer whose every fragment is opaque is drawn unblended: its pixels must be the ones blending gives.
TEST_F(DrawingTest, OpaqueLayersGiveThePixelsOfBlendedOnes) {
  ShaderDesc blended = Shader::Find("UI/Default");
  blended.alphaFollowsVertexColor = false;  // never taken for opaque
  Shader::Register("Test/AlwaysBlended", blended);
  auto gradient = [](uint8_t alpha) {
    auto t = std::make_shared<Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) t->SetPixel32(x, y, Color32(x * 17, y * 16, 255 - x * 8, 255));
    t->SetPixel32(5, 5, Color32(10, 20, 30, alpha));
    t->Apply();
    return t;
  };
  const auto opaque = gradient(255), nearly = gradient(254);
  auto picture = [&](const char* shader, const Texture& texture, Color tint) {
    RenderTexture canvas(48, 48);
    RenderTexture::SetActive(&canvas);
    GL::Clear(true, true, Color(0.3f, 0.6f, 0.9f, 0.5f));
    Material m(shader);
    m.SetColor("_Color", tint);
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 48, 0, 48);
    Graphics::DrawTexture(Rect(3.5f, 2.25f, 40, 41), texture, &m);
    GL::PopMatrix();
    RenderTexture::SetActive(nullptr);
    const auto pixels = canvas.Pixels();
    return std::vector<Color32>(pixels.begin(), pixels.end());
  };
  const struct {
    const char* what;
    const Texture& texture;
    Color tint;
  } cases[] = {{"opaque", *opaque, Color(1, 1, 1, 1)},
               {"opaque, tinted", *opaque, Color(0.7f, 0.2f, 1, 1)},
               {"one texel not quite opaque", *nearly, Color(1, 1, 1, 1)},
               {"a tint not quite opaque", *opaque, Color(1, 1, 1, 0.98f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(picture("UI/Default", c.texture, c.tint), picture("Test/AlwaysBlended", c.texture, c.tint));
  }
}

// Quads of a draw that sample nothing but white go without the texture (and unblended where opaque) in a
// draw of their own, and give the pixels of the draw made whole: a sliced panel, a middle whose bilinear
// neighbours are not all white, a white quad over another of its draw (which must stay over it), and a
// material whose own texture the draw's picture stands in for.
TEST_F(DrawingTest, QuadsSamplingOnlyWhiteGiveThePixelsOfTheWholeDraw) {
  ShaderDesc whole = Shader::Find("UI/Default");
  whole.untexturedFragment.clear();  // never drawn without its texture
  Shader::Register("Test/UIWhole", whole);
  // 8 x 8 texels: white, with a see-through orange ring round the edge.
  auto panel = [](Color32 spot) {
    auto t = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) t->SetPixel32(x, y, x == 0 || y == 0 || x == 7 || y == 7 ? Color32(255, 160, 60, 90) : Color32(255, 255, 255, 255));
    t->SetPixel32(2, 4, spot);
    t->Apply();
    return t;
  };
  const auto white = panel(Color32(255, 255, 255, 255)), spotted = panel(Color32(230, 240, 250, 255));
  auto red = std::make_shared<Texture2D>(1, 1);
  red->SetPixel32(0, 0, Color32(255, 0, 0, 255));
  red->Apply();
  struct Quad {
    Rect at, uv;
  };
  // A panel sliced at 2 texels (6 pixels) from each edge over 116 x 116 pixels (the middle large enough
  // for a draw of its own).
  std::vector<Quad> sliced;
  const float px[4] = {6, 12, 116, 122}, uv[4] = {0, 0.25f, 0.75f, 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      sliced.push_back({Rect(px[col], px[row], px[col + 1] - px[col], px[row + 1] - px[row]),
                        Rect(uv[col], uv[row], uv[col + 1] - uv[col], uv[row + 1] - uv[row])});
  const std::vector<Quad> overlapping = {{Rect(4, 4, 80, 80), Rect(0, 0, 0.1f, 1)},  // the see-through edge
                                         {Rect(24, 24, 100, 100), Rect(0.3f, 0.3f, 0.4f, 0.4f)}};
  auto picture = [&](const char* shader, const Texture& texture, const std::vector<Quad>& quads, Color tint, bool ownTexture) {
    RenderTexture canvas(128, 128);
    RenderDevice::Get().Clear(&canvas, true, true, Color(0.2f, 0.5f, 0.3f, 1), Rect());
    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;
    for (const Quad& q : quads) {
      const auto first = static_cast<uint32_t>(vertices.size());
      vertices.push_back({{q.at.xMin(), q.at.yMin(), 0}, {0, 0, -1}, {q.uv.xMin(), q.uv.yMin()}, tint});
      vertices.push_back({{q.at.xMin(), q.at.yMax(), 0}, {0, 0, -1}, {q.uv.xMin(), q.uv.yMax()}, tint});
      vertices.push_back({{q.at.xMax(), q.at.yMax(), 0}, {0, 0, -1}, {q.uv.xMax(), q.uv.yMax()}, tint});
      vertices.push_back({{q.at.xMax(), q.at.yMin(), 0}, {0, 0, -1}, {q.uv.xMax(), q.uv.yMin()}, tint});
      indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    Material m(shader);
    if (ownTexture) m.SetTexture("_MainTex", red);
    DrawCall call;
    call.vertices = vertices;
    call.indices = indices;
    call.viewProjection = GL::OrthoMatrix(0, 128, 0, 128);
    call.material = &m;
    call.mainTexture = &texture;
    RenderDevice::Get().Draw(&canvas, call);
    const auto pixels = canvas.Pixels();
    return std::vector<Color32>(pixels.begin(), pixels.end());
  };
  const struct {
    const char* what;
    const Texture& texture;
    const std::vector<Quad>& quads;
    Color tint;
    bool ownTexture;
  } cases[] = {{"a sliced panel", *white, sliced, Color(1, 1, 1, 1), false},
               {"a sliced panel, tinted see-through", *white, sliced, Color(0.9f, 0.6f, 0.3f, 0.7f), false},
               {"a middle next to a texel not quite white", *spotted, sliced, Color(1, 1, 1, 1), false},
               {"a white quad over another of its draw", *white, overlapping, Color(1, 1, 1, 1), false},
               {"a material with a texture of its own", *white, sliced, Color(1, 1, 1, 1), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(picture("UI/Default", c.texture, c.quads, c.tint, c.ownTexture),
              picture("Test/UIWhole", c.texture, c.quads, c.tint, c.ownTexture));
  }
}

// Depth is cleared when a draw needs it, however long after the clear that asked for it.
TEST_F(DrawingTest, ADepthClearHoldsForTheNextDrawThatTestsDepth) {
  Screen::SetResolution(16, 16);
  RenderDevice& device = RenderDevice::Get();
  auto quad = [](float z, Color colour, bool test) { DepthQuad(1, z, colour, test); };
  int w = 0, h = 0;
  // A near quad writes depth; the screen is cleared; flat draws follow for a few frames; then a far quad
  // must pass the depth test against the cleared depth, not the near quad's.
  device.Clear(nullptr, true, true, Color::Black(), Rect());
  quad(-0.5f, Color::Red(), true);
  device.Clear(nullptr, true, true, Color::Black(), Rect());
  const auto white = Solid(Color32(255, 255, 255, 255));  // kept until the frame ends, as the device asks
  for (int frame = 0; frame < 3; ++frame) {
    device.BeginFrame();
    GL::Clear(true, true, Color(0, 0, 1, 1));
    EXPECT_TRUE(Graphics::DrawTexture(Rect(0, 0, 4, 4), *white));
    device.EndFrame();
  }
  quad(0.5f, Color::Green(), true);
  EXPECT_EQ(device.ReadScreen(w, h)[8 * 16 + 8], Color32(0, 255, 0, 255));
}

TEST_F(DrawingTest, BlitThroughAMaterialThenReadBack) {
  ShaderDesc merge;
  merge.blend = false;
  merge.fragment = R"(
uniform sampler2D _MainTexture;
uniform sampler2D _MergeTexture;
void main() {
  vec4 paper = texture(_MainTexture, v_uv);
  vec4 paint = texture(_MergeTexture, v_uv);
  fragColor = vec4(mix(paper.rgb, paint.rgb, paint.a), 1.0);
}
)";
  Shader::Register("Test/Merge", merge);
  auto paper = Solid(Color32(255, 255, 255, 255));
  RenderTexture paint(16, 16);
  paint.Clear(Color32(0, 0, 0, 0));
  paint.SetPixel32(0, 0, Color32(0, 255, 0, 255));  // written on the CPU side, sent before the blit
  Material m("Test/Merge");
  m.SetTexture("_MainTexture", paper);
  m.SetTexture("_MergeTexture", std::shared_ptr<Texture>(&paint, [](Texture*) {}));
  RenderTexture out(16, 16);
  ASSERT_TRUE(Graphics::Blit(paint, out, m));

  Texture2D read(16, 16);
  RenderTexture::SetActive(&out);
  read.ReadPixels(Rect(0, 0, 16, 16), 0, 0);
  read.Apply();
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(read.GetPixel32(0, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(read.GetPixel32(9, 9), Color32(255, 255, 255, 255));
}

TEST_F(DrawingTest, TexturesReachTheDeviceOnApply) {
  auto tex = Solid(Color32(255, 0, 0, 255));
  RenderTexture out(4, 4);
  Material copy("Hidden/BlitCopy");
  Graphics::Blit(*tex, out, copy);
  EXPECT_TRUE(PixelNear(out, 1, 1, Color32(255, 0, 0, 255)));

  tex->Fill(Color32(0, 255, 0, 255));
  Graphics::Blit(*tex, out, copy);
  EXPECT_TRUE(PixelNear(out, 1, 1, Color32(255, 0, 0, 255))) << "changes show only after Apply";

  tex->Apply();
  Graphics::Blit(*tex, out, copy);
  EXPECT_TRUE(PixelNear(out, 1, 1, Color32(0, 255, 0, 255)));
}

TEST_F(DrawingTest, ATargetCanBeDrawnThroughItself) {
  // A blit from a render texture into itself samples what it held before the draw.
  ShaderDesc invert;
  invert.blend = false;
  invert.fragment = "uniform sampler2D _MainTex;\nvoid main() { vec4 c = texture(_MainTex, v_uv); fragColor = vec4(1.0 - c.rgb, 1.0); }\n";
  Shader::Register("Test/Invert", invert);
  RenderTexture rt(8, 8);
  rt.Clear(Color32(255, 0, 0, 255));
  Graphics::Blit(rt, rt, Material("Test/Invert"));
  EXPECT_TRUE(PixelNear(rt, 4, 4, Color32(0, 255, 255, 255)));
}

TEST_F(DrawingTest, KeywordsSelectAVariantOfTheShader) {
  ShaderDesc tinted;
  tinted.blend = false;
  tinted.fragment = R"(
void main() {
#ifdef TINT_RED
  fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#else
  fragColor = vec4(0.0, 0.0, 1.0, 1.0);
#endif
}
)";
  Shader::Register("Test/Tinted", tinted);
  Material m("Test/Tinted");
  RenderTexture out(4, 4);
  auto white = Solid(Color32(255, 255, 255, 255));
  Graphics::Blit(*white, out, m);
  EXPECT_TRUE(PixelNear(out, 1, 1, Color32(0, 0, 255, 255)));
  m.EnableKeyword("TINT_RED");
  Graphics::Blit(*white, out, m);
  EXPECT_TRUE(PixelNear(out, 1, 1, Color32(255, 0, 0, 255)));
  m.DisableKeyword("TINT_RED");
  Graphics::Blit(*white, out, m);
  EXPECT_TRUE(PixelNear(out, 1, 1, Color32(0, 0, 255, 255)));
}

TEST_F(DrawingTest, ABrokenShaderDrawsAsTheDefaultAndSaysSo) {
  ShaderDesc broken;
  broken.fragment = "void main() { fragColor = undefined_thing; }\n";
  Shader::Register("Test/Broken", broken);
  RenderTexture out(4, 4);
  out.Clear(Color32(0, 0, 0, 255));
  Graphics::Blit(*Solid(Color32(0, 0, 255, 255)), out, Material("Test/Broken"));
  EXPECT_TRUE(PixelNear(out, 2, 2, Color32(0, 0, 255, 255)));
  EXPECT_EQ(CountLogged(LogLevel::Error, "Test/Broken"), 1);
}

TEST(NullRenderDevice, DrawsNothingAndSaysSo) {
  auto previous = RenderDevice::Install(RenderDevice::MakeNull("no display in this test"));
  {
    RenderTexture rt(4, 4);
    rt.Clear(Color32(1, 2, 3, 255));
    EXPECT_FALSE(Graphics::Available());
    EXPECT_FALSE(Graphics::DrawTexture(Rect(0, 0, 4, 4), *Solid(Color32(255, 255, 255, 255))));
    RenderTexture out(4, 4);
    EXPECT_FALSE(Graphics::Blit(rt, out, Material("Hidden/BlitCopy")));
    EXPECT_EQ(out.GetPixel32(0, 0), Color32(1, 2, 3, 255)) << "the source is copied unchanged";
  }
  RenderDevice::Install(std::move(previous));
}

// A texture whose rows change is sent again only in those rows, and what is drawn is the texture whole:
// the rows sent and the rows kept, after one change, after several, and after more than the device can
// follow (then all of it).
TEST_F(DrawingTest, ATextureChangedInSomeRowsIsDrawnWholeAfterSendingThoseRows) {
  auto picture = std::make_shared<Texture2D>(16, 16);
  picture->filterMode = FilterMode::Point;
  picture->Fill(Color32(0, 0, 255, 255));
  picture->Apply();
  RenderTexture canvas(16, 16);
  auto draw = [&] {
    RenderTexture::SetActive(&canvas);
    GL::Clear(true, true, Color(0, 0, 0, 1));
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 16, 0, 16);
    EXPECT_TRUE(Graphics::DrawTexture(Rect(0, 0, 16, 16), *picture));
    GL::PopMatrix();
    RenderTexture::SetActive(nullptr);
    const auto pixels = canvas.Pixels();
    return std::vector<Color32>(pixels.begin(), pixels.end());
  };
  ASSERT_EQ(draw(), picture->GetPixels32());
  const uint64_t sent = picture->Version();
  const std::vector<Color32> red(16 * 2, Color32(255, 0, 0, 255)), green(4 * 3, Color32(0, 255, 0, 255));
  picture->SetPixels32(0, 3, 16, 2, red);
  picture->Apply();
  EXPECT_EQ(picture->RowsChangedSince(sent), std::pair(3, 5));
  EXPECT_EQ(draw(), picture->GetPixels32()) << "one band";

  picture->SetPixels32(2, 10, 4, 3, green);
  picture->Apply();
  picture->SetPixel32(7, 1, Color32(255, 255, 255, 255));
  picture->Apply();
  EXPECT_EQ(picture->RowsChangedSince(picture->Version() - 2), std::pair(1, 13)) << "two changes since";
  EXPECT_EQ(draw(), picture->GetPixels32()) << "two bands at once";

  for (int i = 0; i < 6; ++i) {
    picture->SetPixel32(i, 15, Color32(255, 255, 0, 255));
    picture->Apply();
  }
  EXPECT_EQ(picture->RowsChangedSince(picture->Version() - 6), std::pair(0, 16)) << "more than it follows";
  EXPECT_EQ(draw(), picture->GetPixels32()) << "many changes";

  picture->Pixels()[0] = Color32(0, 0, 0, 255);
  picture->SetPixels32(0, 8, 16, 2, red);
  picture->Apply();
  EXPECT_EQ(picture->RowsChangedSince(picture->Version() - 1), std::pair(0, 16)) << "a write through Pixels()";
  EXPECT_EQ(draw(), picture->GetPixels32()) << "a write through Pixels()";
  EXPECT_EQ(picture->RowsChangedSince(picture->Version()), std::pair(0, 0));
}

// The device sets a state only when it differs from what it set last: each draw must still get its own
// blend, scissor, colour mask, textures, sampling and uniforms whatever the draw before it left, whether
// the draws are made at once or wait for the end of the frame.
TEST_F(DrawingTest, EachDrawGetsItsOwnStatesWhateverTheDrawBeforeLeft) {
  Screen::SetResolution(32, 32);
  ShaderDesc unblended;
  unblended.blend = false;
  unblended.fragment = "uniform sampler2D _MainTex;\nuniform vec4 _Color;\nvoid main() { fragColor = texture(_MainTex, v_uv) * _Color; }\n";
  Shader::Register("Test/Unblended", unblended);
  ShaderDesc merge;
  merge.blend = false;
  merge.fragment = "uniform sampler2D _Paper;\nuniform sampler2D _Paint;\n"
                   "void main() { fragColor = vec4(texture(_Paper, v_uv).rgb * 0.5 + texture(_Paint, v_uv).rgb * 0.5, 1.0); }\n";
  Shader::Register("Test/TwoTextures", merge);
  RenderDevice& device = RenderDevice::Get();
  const Rect whole(0, 0, 32, 32), left(0, 0, 16, 32), right(16, 0, 16, 32), corner(0, 0, 8, 8);
  // A quad over `r` (pixels) drawn with `material` (none: the unlit default) and `texture`, in `colour`.
  struct Quad {
    Rect r;
    Color colour = Color::White();
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    std::optional<Rect> scissor = std::nullopt;
    bool colorWrite = true;
  };
  auto draw = [](const Quad& q) {
    const Rect& r = q.r;
    const RenderVertex v[4] = {{{r.xMin(), r.yMin(), 0}, {0, 0, -1}, {0, 0}, q.colour},
                               {{r.xMin(), r.yMax(), 0}, {0, 0, -1}, {0, 1}, q.colour},
                               {{r.xMax(), r.yMax(), 0}, {0, 0, -1}, {1, 1}, q.colour},
                               {{r.xMax(), r.yMin(), 0}, {0, 0, -1}, {1, 0}, q.colour}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawCall call;
    call.vertices = v;
    call.indices = idx;
    call.viewProjection = GL::OrthoMatrix(0, 32, 0, 32);
    call.material = q.material;
    call.mainTexture = q.texture;
    call.colorWrite = q.colorWrite;
    call.scissorTest = q.scissor.has_value();
    if (q.scissor) call.scissor = *q.scissor;
    RenderDevice::Get().Draw(nullptr, call);
  };
  auto picture = [&](bool waiting, const std::function<void()>& draws) {
    device.Clear(nullptr, true, true, Color(0, 0, 0, 1), Rect());
    if (waiting) device.BeginFrame();
    draws();
    if (waiting) device.EndFrame();
    int w = 0, h = 0;
    return device.ReadScreen(w, h);
  };
  auto near = [](Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 && std::abs(a.a - b.a) <= 2;
  };

  const auto red = Solid(Color32(255, 0, 0, 255)), green = Solid(Color32(0, 255, 0, 255));
  const auto white = Solid(Color32(255, 255, 255, 255));
  auto changing = Solid(Color32(255, 0, 0, 255));
  auto stripes = std::make_shared<Texture2D>(2, 1);  // black, white: sampled between them, grey
  stripes->SetPixel32(0, 0, Color32(0, 0, 0, 255));
  stripes->SetPixel32(1, 0, Color32(255, 255, 255, 255));
  stripes->wrapMode = TextureWrapMode::Clamp;
  stripes->Apply();
  Material faint("UI/Default");
  faint.SetColor("_Color", Color(1, 1, 1, 0.5f));
  Material raw("Test/Unblended");
  raw.SetColor("_Color", Color(1, 1, 1, 0.5f));
  Material tinted("UI/Default");
  Material two("Test/TwoTextures");
  two.SetTexture("_Paper", white);
  two.SetTexture("_Paint", std::shared_ptr<Texture>(green.get(), [](Texture*) {}));

  const struct {
    const char* what;
    std::function<void()> draws;
    std::vector<std::pair<std::pair<int, int>, Color32>> expected;  // pixel (x, y) and its colour
    // Changes a sampling mode or a material between draws: only for draws made at once (a frame's waiting
    // draws take them as they are at its end); between frames below.
    bool atOnceOnly = false;
  } cases[] = {
      {"blending, then none, then blending again",
       [&] { draw({left, Color::Red(), &faint}), draw({right, Color::Green(), &raw}), draw({corner, Color::Red(), &faint}); },
       {{{20, 20}, Color32(255, 255, 255, 128)}, {{12, 20}, Color32(128, 0, 0, 255)}, {{4, 4}, Color32(192, 0, 0, 255)}}},
      {"under a scissor, then not, then again",
       [&] {
         draw({whole, Color::Blue(), nullptr, nullptr, Rect(0, 0, 4, 4)});
         draw({right, Color::Green()});
         draw({whole, Color::Red(), nullptr, nullptr, Rect(0, 0, 4, 4)});
       },
       {{{20, 20}, Color32(0, 255, 0, 255)}, {{8, 8}, Color32(0, 0, 0, 255)}, {{1, 1}, Color32(255, 0, 0, 255)}}},
      {"no colour written, then colour",
       [&] { draw({whole, Color::Red(), nullptr, nullptr, {}, false}), draw({right, Color::Green()}); },
       {{{20, 20}, Color32(0, 255, 0, 255)}, {{4, 4}, Color32(0, 0, 0, 255)}}},
      {"one texture, another, the first again",
       [&] { draw({left, Color::White(), nullptr, red.get()}), draw({right, Color::White(), nullptr, green.get()}),
             draw({corner, Color::White(), nullptr, red.get()}); },
       {{{4, 4}, Color32(255, 0, 0, 255)}, {{20, 20}, Color32(0, 255, 0, 255)}}},
      {"two textures, then one",
       [&] { draw({left, Color::White(), &two}), draw({right, Color::White(), nullptr, red.get()}); },
       {{{4, 4}, Color32(128, 255, 128, 255)}, {{20, 20}, Color32(255, 0, 0, 255)}}},
      {"a texture, then the same changed",
       [&] {
         changing->Fill(Color32(255, 0, 0, 255));
         changing->Apply();
         draw({left, Color::White(), nullptr, changing.get()});
         changing->Fill(Color32(0, 0, 255, 255));
         changing->Apply();
         draw({right, Color::White(), nullptr, changing.get()});
       },
       {{{4, 4}, Color32(255, 0, 0, 255)}, {{20, 20}, Color32(0, 0, 255, 255)}}},
      {"a texture sampled bilinearly, by the nearest texel, bilinearly",
       [&] {
         stripes->filterMode = FilterMode::Bilinear;
         draw({Rect(0, 0, 32, 8), Color::White(), nullptr, stripes.get()});
         stripes->filterMode = FilterMode::Point;
         draw({Rect(0, 8, 32, 8), Color::White(), nullptr, stripes.get()});
         stripes->filterMode = FilterMode::Bilinear;
         draw({Rect(0, 16, 32, 8), Color::White(), nullptr, stripes.get()});
       },
       {{{15, 4}, Color32(120, 120, 120, 255)}, {{15, 12}, Color32(0, 0, 0, 255)}, {{15, 20}, Color32(120, 120, 120, 255)}},
       true},
      {"a material's colour changed between its draws, and while another program drew",
       [&] {
         tinted.SetColor("_Color", Color::Red());
         draw({corner, Color::White(), &tinted});
         tinted.SetColor("_Color", Color::Green());
         draw({left, Color::White(), &raw});
         draw({right, Color::White(), &tinted});
       },
       {{{20, 20}, Color32(0, 255, 0, 255)}},
       true},
  };
  for (bool waiting : {false, true}) {
    for (const auto& c : cases) {
      if (waiting && c.atOnceOnly) continue;
      SCOPED_TRACE(std::string(c.what) + (waiting ? ", waiting for the frame's end" : ", drawn at once"));
      const std::vector<Color32> pixels = picture(waiting, c.draws);
      for (const auto& [at, colour] : c.expected) {
        const Color32 found = pixels[static_cast<size_t>(at.second * 32 + at.first)];
        EXPECT_TRUE(near(found, colour)) << "at (" << at.first << ", " << at.second << "): " << int(found.r) << ","
                                         << int(found.g) << "," << int(found.b) << "," << int(found.a);
      }
    }
  }
  // Frame after frame: the sampling mode and a material's colour changed in between.
  for (bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "waiting" : "at once");
    for (FilterMode mode : {FilterMode::Bilinear, FilterMode::Point, FilterMode::Bilinear}) {
      stripes->filterMode = mode;
      tinted.SetColor("_Color", mode == FilterMode::Point ? Color::Green() : Color::Red());
      const auto pixels = picture(waiting, [&] {
        draw({Rect(0, 0, 32, 8), Color::White(), nullptr, stripes.get()});
        draw({Rect(0, 8, 32, 8), Color::White(), &tinted});
      });
      EXPECT_TRUE(near(pixels[4 * 32 + 15], mode == FilterMode::Point ? Color32(0, 0, 0, 255) : Color32(120, 120, 120, 255)));
      EXPECT_TRUE(near(pixels[12 * 32 + 15], mode == FilterMode::Point ? Color32(0, 255, 0, 255) : Color32(255, 0, 0, 255)));
    }
  }

  // A texture freed and another made (GL may give it the freed one's name) is the one drawn.
  for (bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "waiting" : "at once");
    auto gone = Solid(Color32(255, 0, 0, 255));
    picture(waiting, [&] { draw({whole, Color::White(), nullptr, gone.get()}); });
    gone.reset();
    auto made = Solid(Color32(0, 0, 255, 255));
    const auto pixels = picture(waiting, [&] { draw({whole, Color::White(), nullptr, made.get()}); });
    EXPECT_TRUE(near(pixels[20 * 32 + 20], Color32(0, 0, 255, 255)));
  }
}
