// Quads, blits, clears and read-back on the real renderer.

#include <gtest/gtest.h>

#include "engine/media/Material.h"
#include "engine/media/RenderTexture.h"
#include "engine/render/GL.h"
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
