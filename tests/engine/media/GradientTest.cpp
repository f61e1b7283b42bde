// Colour gradients: blending between keys, clamping outside them, stepping, and the JSON record.

#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "engine/media/images/Gradient.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

TEST(GradientTest, BlendsBetweenKeysAndHoldsTheEnds) {
  Gradient g;
  // Colour keys hold a colour and then its time; the alpha keys below hold the alpha first and
  // then the time.
  g.colorKeys = {{Color(1, 0, 0, 1), 0.5f}, {Color(0, 0, 1, 1), 1.0f}};
  g.alphaKeys = {{1, 0}, {0, 1}};
  struct Case {
    float t;
    // At 0.25 the first colour key (0.5) is still ahead, so red is held while alpha has already
    // fallen to 0.75. At 0.75 the colour is halfway from red to blue and alpha is 0.25.
    Color expected;
  } cases[] = {
      {-1, Color(1, 0, 0, 1)}, {0.25f, Color(1, 0, 0, 0.75f)}, {0.75f, Color(0.5f, 0, 0.5f, 0.25f)},
      {2, Color(0, 0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5);
    EXPECT_NEAR(got.b, c.expected.b, 1e-5);
    EXPECT_NEAR(got.a, c.expected.a, 1e-5);
  }
  g.mode = GradientMode::Fixed;
  // Fixed mode does not blend: between the keys at 0.5 and 1.0 it takes the later one, so blue is
  // already full.
  EXPECT_NEAR(g.Evaluate(0.75f).b, 1, 1e-5);
  EXPECT_NEAR(Gradient{}.Evaluate(0.3f).g, 1, 1e-5) << "a new gradient is white";
}

TEST(GradientTest, ReadsItsRecordWithMissingPartsKept) {
  const Gradient g = JsonUtility::FromJson<Gradient>(
      R"({"colorKeys": [{"color": {"r": 0, "g": 1, "b": 0, "a": 1}, "time": 0}], "mode": 1})");
  ASSERT_EQ(g.colorKeys.size(), 1u);
  EXPECT_EQ(g.mode, GradientMode::Fixed);
  // The record has no alphaKeys, so the two of a new gradient remain.
  EXPECT_EQ(g.alphaKeys.size(), 2u);
  EXPECT_NEAR(g.Evaluate(0.9f).g, 1, 1e-5);
}

using ParticleColourTest = vta::test::EngineFixture;

TEST_F(ParticleColourTest, ColourOverLifetimeTintsTheParticles) {
  auto* particles = SceneObject::Create("Trail")->AddComponent<ParticleSystem>();
  particles->main.startLifetime = 1;
  // With emission off and the system cleared, the one particle from Emit is the only one, and
  // index 0 is sure to be it.
  particles->emission.enabled = false;
  particles->Clear();
  particles->colorOverLifetime.enabled = true;
  particles->colorOverLifetime.color.alphaKeys = {{1, 0}, {0, 1}};
  particles->Emit(1);
  TickSeconds(0.5f);
  ASSERT_EQ(particles->ParticleColors().size(), 1u);
  EXPECT_NEAR(particles->ParticleColors()[0].a, 0.5f, 0.05f);
}

}  // namespace
}  // namespace engine
