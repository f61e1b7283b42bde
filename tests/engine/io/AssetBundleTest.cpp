// Asset bundles in both forms: a folder with "manifest.json" and one file with the assets inline as Base64.
// Assets and scenes are read back, a missing asset answers nothing, entries pointing out of the folder are
// skipped, and a damaged or missing bundle gives null with an error, never a half-read bundle.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/AssetBundle.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using engine::AssetBundle;
using engine::Files::WriteText;

// Bytes that are not text: a zero byte and high bytes.
const std::vector<uint8_t> kPicture{0x89, 'P', 'N', 'G', 0x00, 0xff, 0x10};

class AssetBundleTest : public EngineFixture {
 protected:
  std::string Dir(const std::string& name) { return DataDir() + "/bundles/" + name; }

  // A folder bundle with a text, a binary file, an entry leaving the folder and one without a file.
  std::string MakeFolder() {
    const std::string root = Dir("story");
    engine::Files::CreateDirectories(root + "/texts");
    WriteText(root + "/texts/hello.json", "{\"hello\":1}");
    engine::Files::WriteBytes(root + "/cover.png", kPicture);
    WriteText(DataDir() + "/bundles/secret.txt", "outside");
    WriteText(root + "/manifest.json", R"({"name": "story",
      "assets": [{"name": "Hello", "type": "text", "file": "texts/hello.json"},
                 {"name": "Cover", "type": "texture", "file": "cover.png"},
                 {"name": "Secret", "type": "text", "file": "../secret.txt"},
                 {"name": "Absolute", "type": "text", "file": "/etc/hostname"},
                 {"name": "NoFile", "type": "text"}],
      "scenes": ["StoryScene", "StoryEnd"]})");
    return root;
  }
  // The same assets as one file.
  std::string MakeFile() {
    const std::string path = Dir("story.bundle");
    engine::Files::CreateDirectories(Dir(""));
    WriteText(path, std::string(R"({"name": "story", "assets": [)") + R"({"name": "Hello", "type": "text", "data": ")" +
                        engine::Base64::Encode(std::string("{\"hello\":1}")) + R"("},)" +
                        R"({"name": "Cover", "type": "texture", "data": ")" + engine::Base64::Encode(kPicture) +
                        R"("}], "scenes": ["StoryScene", "StoryEnd"]})");
    return path;
  }
};

TEST_F(AssetBundleTest, BothFormsAnswerTheSameAssetsAndScenes) {
  struct Form {
    const char* name;
    std::string path;
    bool inlined;
  };
  const Form forms[] = {{"folder", MakeFolder(), false}, {"one file", MakeFile(), true}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    auto bundle = AssetBundle::LoadFromFile(form.path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Name(), "story");
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Hello", "Cover"}));
    EXPECT_EQ(bundle->GetAllScenePaths(), (std::vector<std::string>{"StoryScene", "StoryEnd"}));
    EXPECT_EQ(bundle->LoadText("Hello").value_or(""), "{\"hello\":1}");
    // Names are found exactly first, then ignoring case; binary content comes back byte for byte.
    EXPECT_EQ(bundle->LoadBytes("cover").value_or(std::vector<uint8_t>{}), kPicture);
    ASSERT_NE(bundle->Find("COVER"), nullptr);
    EXPECT_EQ(bundle->Find("COVER")->Type, "texture");
    EXPECT_EQ(bundle->AssetFilePath("Cover").empty(), form.inlined);

    // A missing asset answers nothing.
    EXPECT_FALSE(bundle->Contains("Missing"));
    EXPECT_FALSE(bundle->LoadText("Missing").has_value());
    EXPECT_FALSE(bundle->LoadBytes("Missing").has_value());
    EXPECT_EQ(bundle->AssetFilePath("Missing"), "");

    bundle->Unload(false);
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_FALSE(bundle->LoadText("Hello").has_value());
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  }
}

TEST_F(AssetBundleTest, FolderEntriesOutsideTheBundleAreSkippedWithAWarning) {
  auto bundle = AssetBundle::LoadFromFile(MakeFolder());
  ASSERT_NE(bundle, nullptr);
  for (const char* name : {"Secret", "Absolute", "NoFile"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(bundle->Contains(name));
    EXPECT_FALSE(bundle->LoadText(name).has_value());
  }
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "skipping an asset entry"), 3);
}

TEST_F(AssetBundleTest, FolderEntriesThatLinkOutOfTheBundleAreSkipped) {
  namespace fs = std::filesystem;
  const std::string root = MakeFolder();
  engine::Files::CreateDirectories(DataDir() + "/private");
  WriteText(DataDir() + "/private/key.txt", "outside");
  fs::create_symlink(DataDir() + "/private", root + "/linked");          // a folder link leaving the bundle
  fs::create_symlink("../secret.txt", root + "/secret-link.txt");         // a file link leaving it
  fs::create_symlink("texts/hello.json", root + "/alias.json");            // a link that stays inside
  WriteText(root + "/manifest.json", R"({"name": "story",
      "assets": [{"name": "Key", "type": "text", "file": "linked/key.txt"},
                 {"name": "Secret", "type": "text", "file": "secret-link.txt"},
                 {"name": "Alias", "type": "text", "file": "alias.json"}]})");
  auto bundle = AssetBundle::LoadFromFile(root);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Alias"}));
  EXPECT_EQ(bundle->LoadText("Alias").value_or(""), "{\"hello\":1}");
  EXPECT_FALSE(bundle->LoadText("Key").has_value());
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "skipping an asset entry"), 2);
}

TEST_F(AssetBundleTest, ADamagedOrMissingBundleGivesNullWithAnError) {
  const std::string good = R"({"name": "b", "assets": [{"name": "A", "data": "aGVsbG8="}]})";
  struct Case {
    const char* what;
    std::string content;
  };
  const Case files[] = {
      {"not JSON", "\x01\x02 garbage"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"assets not a list", R"({"name": "b", "assets": {"A": "aGVsbG8="}})"},
      {"asset data not Base64", R"({"name": "b", "assets": [{"name": "A", "data": "**not base64**"}]})"},
      {"asset without data", R"({"name": "b", "assets": [{"name": "A", "file": "a.txt"}]})"},
      {"asset without a name", R"({"name": "b", "assets": [{"data": "aGVsbG8="}]})"},
      {"empty file", ""},
  };
  engine::Files::CreateDirectories(Dir(""));
  int errors = 0;
  for (const Case& c : files) {
    SCOPED_TRACE(c.what);
    const std::string path = Dir("damaged.bundle");
    WriteText(path, c.content);
    EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, "damaged.bundle"), ++errors);
  }
  // The intact file next to them opens.
  WriteText(Dir("good.bundle"), good);
  auto bundle = AssetBundle::LoadFromFile(Dir("good.bundle"));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->LoadText("A").value_or(""), "hello");

  // Folders without a readable manifest, and nothing at all.
  engine::Files::CreateDirectories(Dir("empty"));
  engine::Files::CreateDirectories(Dir("broken"));
  WriteText(Dir("broken") + "/manifest.json", "{\"name\": ");
  for (const std::string& path : {Dir("empty"), Dir("broken"), Dir("absent"), std::string()}) {
    SCOPED_TRACE(path);
    ClearLogged();
    EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
    EXPECT_EQ(CountLogged(engine::LogLevel::Error), 1);
  }
}

// A one-file bundle is read whole, so it is capped like an archive's manifest: a file beyond the byte
// limit is refused unread, and one whose values or assets are beyond any bundle's before its tree is built.
TEST_F(AssetBundleTest, AOneFileBundleBeyondTheLimitsIsRefusedWithAClearError) {
  engine::ArchiveLimits limits;
  limits.maxPackedBytes = 64 << 10;
  limits.maxPackedValues = 1000;
  limits.maxEntries = 50;
  AssetBundle::SetArchiveLimits(limits);
  const auto assets = [](size_t count, const std::string& tail = {}) {
    std::string list;
    for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + std::string(R"({"name":"A)") + std::to_string(i) + R"(","data":"aGk="})";
    return R"({"name":"b","assets":[)" + list + "]" + tail + "}";
  };
  struct Case {
    const char* what;
    std::string content;
    const char* error;  // nullptr: it opens
  };
  const Case cases[] = {
      {"within every limit", assets(50), nullptr},
      {"larger than the file limit", assets(1, R"(,"pad":")" + std::string(64 << 10, 'x') + "\""), "larger than allowed (65536 bytes)"},
      {"a list of empty records", assets(1, R"(,"pad":[)" + [] {
                                                std::string l;
                                                for (int i = 0; i < 2000; ++i) l += i ? ",{}" : "{}";
                                                return l;
                                              }() + "]"),
       "holds more than 1000 values"},
      {"more assets than a bundle holds", assets(51), "names more than 50 assets"},
  };
  engine::Files::CreateDirectories(Dir(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLogged();
    WriteText(Dir("packed.bundle"), c.content);
    const auto bundle = AssetBundle::LoadFromFile(Dir("packed.bundle"));
    if (!c.error) {
      ASSERT_NE(bundle, nullptr);
      EXPECT_EQ(bundle->LoadText("A49").value_or(""), "hi");
      continue;
    }
    EXPECT_EQ(bundle, nullptr);
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, c.error), 1);
  }
  AssetBundle::SetArchiveLimits({});
}

TEST_F(AssetBundleTest, TheAsynchronousLoadEndsWithTheBundleOrNull) {
  auto found = engine::LoadAssetBundleAsync(MakeFile());
  ASSERT_TRUE(found->IsDone());
  ASSERT_NE(found->assetBundle, nullptr);
  EXPECT_TRUE(found->assetBundle->Contains("Hello"));
  auto absent = engine::LoadAssetBundleAsync(Dir("absent.bundle"));
  ASSERT_TRUE(absent->IsDone());
  EXPECT_EQ(absent->assetBundle, nullptr);
}

}  // namespace
}  // namespace vta::test
