// What a module receives for each kind of bundle asset: the text, a decoded picture, the builder of one of
// the app's object templates named by a "template" asset, and nothing (with an error) for a template the
// app does not hold or a picture that does not decode.

#include "content/manager/BundleAsset.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/server/BundleFiles.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

class BundleAssetTest : public EngineFixture {};

TEST_F(BundleAssetTest, EachKindOfAssetReachesTheModuleAsItsObject) {
  Eng().Templates().Register("Templates/Test/Page", [](engine::SceneObject& root) { root.SetTag("Page"); });
  const std::string folder = DataDir() + "/pages_resources";
  engine::Files::CreateDirectories(folder);
  engine::Files::WriteText(folder + "/manifest.json", R"({"name":"pages_resources","assets":[
    {"name":"Notes","type":"text","file":"notes.txt"},
    {"name":"Picture","type":"texture","file":"picture.png"},
    {"name":"Broken","type":"texture","file":"notes.txt"},
    {"name":"Page","type":"template","file":"page.txt"},
    {"name":"Unknown","type":"template","file":"unknown.txt"},
    {"name":"Empty","type":"template","file":"empty.txt"}]})");
  engine::Files::WriteText(folder + "/notes.txt", "hello");
  engine::Files::WriteText(folder + "/page.txt", "Templates/Test/Page\n");
  engine::Files::WriteText(folder + "/unknown.txt", "Templates/Test/Missing");
  engine::Files::WriteText(folder + "/empty.txt", "");
  engine::Files::WriteText(folder + "/picture.png", PngBytes(4, 2));
  auto bundle = engine::AssetBundle::LoadFromFile(folder);
  ASSERT_NE(bundle, nullptr);

  auto text = VTExternal::HostObjectAs<std::string>(LoadBundleAsset(*bundle, "Notes"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "hello");
  auto picture = VTExternal::HostObjectAs<engine::Texture2D>(LoadBundleAsset(*bundle, "Picture"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 4);

  auto page = VTExternal::HostObjectAs<engine::ObjectTemplate>(LoadBundleAsset(*bundle, "Page"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->path, "Templates/Test/Page");
  engine::SceneObject* instance = engine::Instantiate(page->builder, "Page");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->Tag(), "Page");

  for (const char* refused : {"Unknown", "Empty", "Broken", "Missing"}) {
    SCOPED_TRACE(refused);
    ClearLogged();
    EXPECT_FALSE(LoadBundleAsset(*bundle, refused).has_value());
    EXPECT_EQ(CountLogged(engine::LogLevel::Error), std::string(refused) == "Missing" ? 0 : 1);
  }
}

}  // namespace
}  // namespace vta::test
