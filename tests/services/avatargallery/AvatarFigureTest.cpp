// The avatars of the shipped gallery as the app makes them: each template is a figure of meshes, and no
// two avatars wear the same colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "services/accounts/VTAvatarDictionary.h"
#include "content/manager/ContentTemplates.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

class AvatarFigureTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterContentTemplates(Eng().Templates());
  }
};

TEST_F(AvatarFigureTest, EachAvatarIsAFigureOfMeshesInItsOwnColours) {
  std::set<std::vector<std::tuple<float, float, float>>> looks;
  for (int i = 0; i < static_cast<int>(AvatarModelType::Total); ++i) {
    for (const char* prefix : {"Templates/Avatars/Avatar_", "Templates/Avatars/AvatarSimple_"}) {
      const std::string path = prefix + AvatarModelTypeExtensions::Name(static_cast<AvatarModelType>(i));
      SCOPED_TRACE(path);
      engine::SceneObject* figure = engine::Instantiate(path);
      ASSERT_NE(figure, nullptr);
      std::vector<std::tuple<float, float, float>> colours;
      float top = 0;
      for (engine::MeshRenderer* part : figure->GetComponentsInChildren<engine::MeshRenderer>()) {
        const auto* filter = part->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh && filter->sharedMesh->IsValid()) << part->Object().Name();
        ASSERT_NE(part->SharedMaterial(), nullptr);
        const engine::Color c = part->SharedMaterial()->GetColor("_Color");
        colours.emplace_back(c.r, c.g, c.b);
        top = std::max(top, part->GetBounds().Max().y);
      }
      EXPECT_GE(colours.size(), 6u);  // legs, body, arms, head at least
      EXPECT_GT(top, 1.5f);           // it stands, feet at the origin
      if (std::string(prefix).find("Simple") == std::string::npos) looks.insert(colours);
      engine::Destroy(figure);
    }
  }
  EXPECT_EQ(looks.size(), static_cast<size_t>(AvatarModelType::Total));
}

}  // namespace
}  // namespace vta
