/*
 * Checks that layer names, numbers and bit masks agree, for built-in layers and for one named
 * during the test.
 */
#include "engine/core/LayerMask.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LayerMaskTest, BuiltInAndUserLayersByNameAndMask) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);

  ASSERT_TRUE(LayerMask::SetLayerName(9, "LayerMaskTestStars"));
  EXPECT_EQ(LayerMask::NameToLayer("LayerMaskTestStars"), 9);
  EXPECT_EQ(LayerMask::LayerToName(9), "LayerMaskTestStars");
  // The unknown name adds no bit, so the mask is 1 + 512 = 513.
  EXPECT_EQ(LayerMask::GetMask("Default", "LayerMaskTestStars", "NoSuchLayer"), (1 << 0) | (1 << 9));

  // Built-in layers keep their names, names stay unique, numbers out of range are refused.
  EXPECT_FALSE(LayerMask::SetLayerName(5, "Other"));
  // Layer 9 already holds this name; a second holder would make NameToLayer ambiguous.
  EXPECT_FALSE(LayerMask::SetLayerName(10, "LayerMaskTestStars"));
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
  EXPECT_EQ(LayerMask::LayerToName(-1), "");

  // Contains takes a layer number, not a bit value: UI is layer 5, so this mask is 1 << 5 = 32.
  LayerMask mask = LayerMask::GetMask("UI");
  EXPECT_TRUE(mask.Contains(5));
  EXPECT_FALSE(mask.Contains(0));
  EXPECT_FALSE(LayerMask(LayerMask::kDefaultRaycastLayers).Contains(LayerMask::kIgnoreRaycast));
}

}  // namespace
}  // namespace engine
