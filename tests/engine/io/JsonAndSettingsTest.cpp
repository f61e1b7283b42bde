#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

enum class Kind { A = 0, B = 7 };

struct Inner {
  int Count = 0;
  std::vector<std::string> Names;
  VTA_FIELDS(Count, Names)
};

struct Record {
  std::string Title = "untitled";
  int Level = 1;
  float Speed = 0.5f;
  bool On = false;
  Kind Type = Kind::A;
  Vector3 Where;
  Color Tint = Color::White();
  Inner Nested;
  std::vector<Inner> Items;
  std::string m_Secret;
  int afterLoads = 0;
  template <class V>
  void Fields(V& v) {
    v("Title", Title);
    v("Level", Level);
    v("Speed", Speed);
    v("On", On);
    v("Type", Type);
    v("Where", Where);
    v("Tint", Tint);
    v("Nested", Nested);
    v("Items", Items);
    v("_Secret", m_Secret);
  }
  void OnAfterDeserialize() { ++afterLoads; }
};

}  // namespace

TEST(JsonUtilityTest, WritesDeclaredFieldsInOrderWithTheEnginesRules) {
  Record r;
  r.Title = std::string("a \"quoted\"\nline");
  r.Type = Kind::B;
  r.Where = {1, 2.5f, -3};
  r.Nested.Names = {"x"};
  r.Items.push_back({2, {}});
  r.m_Secret = "s";
  EXPECT_EQ(JsonUtility::ToJson(r),
            R"({"Title":"a \"quoted\"\nline","Level":1,"Speed":0.5,"On":false,"Type":7,)"
            R"("Where":{"x":1,"y":2.5,"z":-3},"Tint":{"r":1,"g":1,"b":1,"a":1},)"
            R"("Nested":{"Count":0,"Names":["x"]},"Items":[{"Count":2,"Names":[]}],"_Secret":"s"})");
}

TEST(JsonUtilityTest, ReadingKeepsDefaultsForMissingFieldsAndRoundTrips) {
  auto partial = JsonUtility::FromJson<Record>(R"({"Level":4,"Type":7,"Unknown":true,"Where":{"y":2}})");
  EXPECT_EQ(partial.Title, "untitled");
  EXPECT_EQ(partial.Level, 4);
  EXPECT_EQ(partial.Type, Kind::B);
  EXPECT_EQ(partial.Where, Vector3(0, 2, 0));
  EXPECT_EQ(partial.afterLoads, 1);

  Record r;
  r.Items = {{1, {"a", "b"}}, {2, {}}};
  r.Speed = 0.1f;
  r.m_Secret = "k";
  Record back = JsonUtility::FromJson<Record>(JsonUtility::ToJson(r));
  EXPECT_EQ(JsonUtility::ToJson(back), JsonUtility::ToJson(r));
  EXPECT_FLOAT_EQ(back.Speed, 0.1f);
  EXPECT_THROW(JsonUtility::FromJson<Record>("{not json"), JsonError);
}

TEST(SettingsTest, OverridesBeatEnvironmentBeatFiles) {
  EXPECT_EQ(Settings::EnvironmentName("server.baseUrl"), "VTA_SERVER_BASEURL");
  EXPECT_EQ(Settings::GetString("app.identifier"), "com.corvanta.vta");
  ::setenv("VTA_APP_IDENTIFIER", "from.env", 1);
  EXPECT_EQ(Settings::GetString("app.identifier"), "from.env");
  Settings::Set("app.identifier", "from.override");
  EXPECT_EQ(Settings::GetString("app.identifier"), "from.override");
  Settings::ClearOverrides();
  ::unsetenv("VTA_APP_IDENTIFIER");
  EXPECT_EQ(Settings::GetInt("screen.width"), 1920);
  EXPECT_EQ(Settings::GetInt("no.such.key", 5), 5);
}

TEST(FilesTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  std::string dir = vta::test::MakeTempDir("vta-files-");
  std::string path = dir + "/record.vta";
  Files::WriteAtomic(path, std::string("old"));
  Files::WriteAtomic(path, std::string("new content"));
  EXPECT_EQ(Files::ReadText(path).value_or(""), "new content");
  EXPECT_EQ(Files::List(dir), std::vector<std::string>{"record.vta"}) << "no temporary file is left";
  EXPECT_THROW(Files::WriteAtomic(dir + "/missing/sub/file", std::string("x")), std::runtime_error);
  Files::DeleteTree(dir);
}
