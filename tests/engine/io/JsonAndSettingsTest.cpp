/*
 * JSON conversion, settings and file access are checked for what they do with odd input: values
 * out of range, broken UTF-8, damaged files and failed writes. Types declare their fields once,
 * and JsonUtility uses that declaration for both writing and reading. Settings and the file write
 * queue are shared by the whole process, so tests that change environment variables or overrides
 * undo them and reload before they end. The file tests work in temporary folders and delete them
 * at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <map>

#include "engine/io/BackgroundWrites.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/JsonParts.h"
#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The gap in the values shows whether the number itself is written or only the position in the
// list.
enum class Kind { A = 0, B = 7 };

struct Inner {
  int Count = 0;
  std::vector<std::string> Names;
  VTA_FIELDS(Count, Names)
};

// Holds one field of each supported shape. The order of the calls in Fields is the order in the
// JSON text, and the key is the string given there, so m_Secret is stored as "_Secret".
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
  // Left out of Fields, so it is neither written nor read and only counts the calls of the hook
  // below.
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

struct Labels {
  std::string Name;
  std::vector<std::string> Tags;
  std::map<std::string, int> Scores;
  VTA_FIELDS(Name, Tags, Scores)
};

// The defaults are not zero, so a field left unchanged can be told from one that was set to 0.
struct Numbers {
  int Small = 7;
  int64_t Big = 8;
  uint32_t Count = 9;
  uint8_t Byte = 1;
  Kind Type = Kind::B;
  VTA_FIELDS(Small, Big, Count, Byte, Type)
};

class JsonNumbersTest : public vta::test::EngineFixture {};
class SettingsFilesTest : public vta::test::EngineFixture {};

// U+FFFD, the Unicode replacement character, as UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

TEST(JsonUtilityTest, WritesDeclaredFieldsInOrderWithTheEnginesRules) {
  Record r;
  r.Title = std::string("a \"quoted\"\nline");
  r.Type = Kind::B;
  r.Where = {1, 2.5f, -3};
  r.Nested.Names = {"x"};
  r.Items.push_back({2, {}});
  r.m_Secret = "s";
  // Enums are written as their number, whole floats without a decimal point, and empty lists as
  // "[]" instead of being left out.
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
  // Defaults are kept inside nested values too: only y was given, so x and z stay 0.
  EXPECT_EQ(partial.Where, Vector3(0, 2, 0));
  EXPECT_EQ(partial.afterLoads, 1);

  Record r;
  r.Items = {{1, {"a", "b"}}, {2, {}}};
  r.Speed = 0.1f;
  r.m_Secret = "k";
  Record back = JsonUtility::FromJson<Record>(JsonUtility::ToJson(r));
  // The records are compared through their JSON, because Record has no equality operator.
  EXPECT_EQ(JsonUtility::ToJson(back), JsonUtility::ToJson(r));
  EXPECT_FLOAT_EQ(back.Speed, 0.1f);
  EXPECT_THROW(JsonUtility::FromJson<Record>("{not json"), JsonError);
}

TEST(JsonUtilityTest, TextThatIsNotUtf8IsWrittenSoThatItReadsBack) {
  // In order: a lead byte without its follower, an encoded surrogate, a code point above U+10FFFF,
  // a byte that never occurs in UTF-8, and an overlong slash. One replacement stands for each bad
  // byte, so the surrogate becomes three and the overlong form two.
  Labels bad{"Mia\xC3", {"\xED\xA0\x80", "ok", "\xF4\x90\x80\x80"}, {{"k\xFF", 3}, {"\xC0\xAF", 4}}};
  const std::string json = JsonUtility::ToJson(bad);
  ASSERT_TRUE(JsonNode::TryParse(json)) << json;
  const Labels back = JsonUtility::FromJson<Labels>(json);
  EXPECT_EQ(back.Name, "Mia" + kReplacement);
  EXPECT_EQ(back.Tags, (std::vector<std::string>{kReplacement + kReplacement + kReplacement, "ok",
                                                 kReplacement + kReplacement + kReplacement + kReplacement}));
  EXPECT_EQ(back.Scores, (std::map<std::string, int>{{"k" + kReplacement, 3}, {kReplacement + kReplacement, 4}}));
}

// The parts come out as written (escaped quotes and brackets inside strings do not end them), and a text
// that is cut off or not of the asked shape gives none.
TEST(JsonPartsTest, MembersAndEntriesAreFoundAsWrittenOrNotAtAll) {
  const std::string_view doc = R"( { "a" : [1, {"b": "x\"]}"}, "c\\"] , "k\"ey": 2,"n":{"m":[[]]}, "z":-1.5e3 } )";
  EXPECT_EQ(JsonMemberText(doc, "a"), R"([1, {"b": "x\"]}"}, "c\\"])");
  // The key is compared as it is written in the text, with its backslash, and is not unescaped
  // first.
  EXPECT_EQ(JsonMemberText(doc, R"(k\"ey)"), "2");
  EXPECT_EQ(JsonMemberText(doc, "n"), R"({"m":[[]]})");
  EXPECT_EQ(JsonMemberText(doc, "z"), "-1.5e3");
  EXPECT_EQ(JsonMemberText(doc, "b"), std::nullopt);  // only the object's own members
  // The entries are views and not copies, so the text they were cut from has to outlive them.
  EXPECT_EQ(JsonEntryTexts(*JsonMemberText(doc, "a")),
            (std::vector<std::string_view>{"1", R"({"b": "x\"]}"})", R"("c\\")"}));
  EXPECT_EQ(JsonEntryTexts(" [ ] "), std::vector<std::string_view>{});
  // Both functions get every text, so a complete object or array of the other kind would also have
  // to fail. The last two are a trailing comma and text after the end.
  for (std::string_view cut : {R"({"a": "open)", R"({"a": [1, 2)", R"({"a" 1})", R"(["a")", "", "[1,]", "[1] x"}) {
    EXPECT_EQ(JsonMemberText(cut, "a"), std::nullopt) << cut;
    EXPECT_EQ(JsonEntryTexts(cut), std::nullopt) << cut;
  }
}

TEST_F(JsonNumbersTest, NumbersOutsideAFieldsRangeLeaveItUnchangedAndSaySo) {
  struct Case {
    const char* json;
    Numbers want;
    int warnings;
  };
  // The second row is just past the types: 3000000000 exceeds 2147483647, 18446744073709551615
  // exceeds the signed 64-bit range, -1 has no unsigned form and 256 exceeds 255. The fourth row
  // holds exact limits and must pass without a warning. In the last, fractions are cut towards
  // zero, so -0.5 becomes 0 and fits even an unsigned byte.
  const Case cases[] = {
      {R"({"Small":1e300,"Big":-1e300,"Count":1e300,"Byte":1e300,"Type":1e300})", {}, 5},
      {R"({"Small":3000000000,"Big":18446744073709551615,"Count":-1,"Byte":256,"Type":-3000000000})", {}, 5},
      {R"({"Count":4294967296,"Byte":-0.5e3})", {}, 2},
      {R"({"Small":-2147483648,"Big":9223372036854775807,"Count":4294967295,"Byte":255,"Type":0})",
       {INT_MIN, INT64_MAX, 4294967295u, 255, Kind::A}, 0},
      {R"({"Small":2.9,"Big":-7.9,"Count":0.5,"Byte":-0.5})", {2, -7, 0, 0, Kind::B}, 0},  // fractions drop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The log is emptied for each row so that its warnings are counted alone.
    ClearLogged();
    const Numbers n = JsonUtility::FromJson<Numbers>(c.json);
    EXPECT_EQ(n.Small, c.want.Small);
    EXPECT_EQ(n.Big, c.want.Big);
    EXPECT_EQ(n.Count, c.want.Count);
    EXPECT_EQ(n.Byte, c.want.Byte);
    EXPECT_EQ(n.Type, c.want.Type);
    EXPECT_EQ(CountLogged(LogLevel::Warning, "does not fit"), c.warnings);
  }
  // Plain node reads give the nearest end of the 64-bit range.
  EXPECT_EQ(JsonNode::Parse("1e300").AsInt(), INT64_MAX);
  EXPECT_EQ(JsonNode::Parse("-1e300").AsInt(), INT64_MIN);
  EXPECT_EQ(JsonNode::Parse("18446744073709551615").AsInt(), INT64_MAX);
  EXPECT_EQ(JsonNode::Parse("1e300").AsUInt(), UINT64_MAX);
  // An unsigned read has 0 as its lower end, so negative numbers stop there instead of wrapping
  // round to huge ones.
  EXPECT_EQ(JsonNode::Parse("-5.5").AsUInt(), 0u);
  EXPECT_EQ(JsonNode::Parse("-5").AsUInt(), 0u);
}

TEST(SettingsTest, OverridesBeatEnvironmentBeatFiles) {
  // The variable's name is the key in capitals, with dots turned into underscores and "VTA_" in
  // front.
  EXPECT_EQ(Settings::EnvironmentName("server.baseUrl"), "VTA_SERVER_BASEURL");
  EXPECT_EQ(Settings::GetString("app.identifier"), "com.corvanta.vta");
  ::setenv("VTA_APP_IDENTIFIER", "from.env", 1);
  EXPECT_EQ(Settings::GetString("app.identifier"), "from.env");
  Settings::Set("app.identifier", "from.override");
  EXPECT_EQ(Settings::GetString("app.identifier"), "from.override");
  // Overrides belong to the process, so they are dropped here; the environment variable must go as
  // well before the file values show again.
  Settings::ClearOverrides();
  ::unsetenv("VTA_APP_IDENTIFIER");
  EXPECT_EQ(Settings::GetInt("screen.width"), 1920);
  // The given default applies only because no source knows the key.
  EXPECT_EQ(Settings::GetInt("no.such.key", 5), 5);
}

TEST_F(SettingsFilesTest, AnUnreadableUserFileIsReportedAndTheAppGoesOn) {
  const std::string folder = DataDir() + "/settings.json";  // a folder where the file belongs
  Files::CreateDirectories(folder);
  ::setenv("VTA_CONFIG", folder.c_str(), 1);
  // The variable's path is taken up by a reload, so setting it alone would change nothing yet.
  Settings::Reload();
  EXPECT_EQ(Settings::GetString("app.identifier"), "com.corvanta.vta");
  EXPECT_EQ(CountLogged(LogLevel::Error, "Settings file " + folder + " could not be read"), 1);
  ::unsetenv("VTA_CONFIG");
  // Loads again without the variable, so later reads and tests do not depend on the bad path.
  Settings::Reload();

  // Values given from outside reach the app as valid text.
  Settings::Set("device.language", "\xC3");
  EXPECT_EQ(Settings::GetString("device.language"), kReplacement);
  ::setenv("VTA_DEVICE_COUNTRY", "D\xFF", 1);
  EXPECT_EQ(Settings::GetString("device.country"), "D" + kReplacement);
  ::unsetenv("VTA_DEVICE_COUNTRY");
}

TEST_F(SettingsFilesTest, AValueNestedFarDeeperThanAnySettingIsRefusedWithItsDefault) {
  // 200 KB of brackets under two keys: every start read them, and printing them exhausted the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string path = DataDir() + "/settings.json";
  Files::WriteText(path, R"({"device":{"language":)" + deep + R"(,"country":"AT"},"screen":{"width":)" + deep +
                             R"(},"app":{"identifier":"kept"}})");
  ::setenv("VTA_CONFIG", path.c_str(), 1);
  Settings::Reload();
  // All values are copied before the variable is removed, because the next reload replaces them
  // with the shipped ones they are compared with.
  const std::string language = Settings::GetString("device.language");
  const int width = Settings::GetInt("screen.width", -1);
  const std::string country = Settings::GetString("device.country");
  const std::string identifier = Settings::GetString("app.identifier");
  ::unsetenv("VTA_CONFIG");
  Settings::Reload();
  EXPECT_EQ(language, Settings::GetString("device.language")) << "the shipped default";
  EXPECT_EQ(width, Settings::GetInt("screen.width", -1));
  EXPECT_EQ(country, "AT") << "the rest of the file still applies";
  EXPECT_EQ(identifier, "kept");
  // One error for each of the two deep values, and none for the settings beside them.
  EXPECT_EQ(CountLogged(LogLevel::Error, "nests deeper than"), 2);
}

TEST_F(SettingsFilesTest, AUserFileThatIsNoObjectIsIgnoredAndSaysSo) {
  const std::string path = DataDir() + "/settings.json";
  const std::string shipped = Settings::GetString("app.identifier");
  // The log is not cleared between rounds, so the expected count grows by one with each text.
  int told = 0;
  // All four are valid JSON, so parsing succeeds and only the check for an object can turn them
  // away.
  for (const char* text : {R"([{"app":{"identifier":"lost"}}])", R"("app.identifier")", "42", "null"}) {
    SCOPED_TRACE(text);
    Files::WriteText(path, text);
    ::setenv("VTA_CONFIG", path.c_str(), 1);
    Settings::Reload();
    EXPECT_EQ(Settings::GetString("app.identifier"), shipped) << "the shipped defaults apply";
    EXPECT_EQ(CountLogged(LogLevel::Error, "Settings file " + path + " holds"), ++told) << "one line per read";
    ::unsetenv("VTA_CONFIG");
    Settings::Reload();
  }
}

TEST(FilesTest, AReadErrorIsReportedNotThrownAndToldApartFromAMissingFile) {
  const std::string dir = vta::test::MakeTempDir("vta-files-");
  // Starts with text so that the checks prove a missing file clears the message and does not
  // merely leave it alone.
  std::string error = "stale";
  EXPECT_FALSE(Files::ReadText(dir + "/missing", &error));
  EXPECT_EQ(error, "");
  // A missing parent folder counts as a missing file and not as a read error.
  EXPECT_FALSE(Files::ReadText(dir + "/missing/below", &error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(Files::ReadText(dir, &error));  // a folder: the read fails
  EXPECT_NE(error, "");
  EXPECT_FALSE(Files::ReadBytes(dir, &error));
  EXPECT_NE(error, "");
  EXPECT_NO_THROW(Files::ReadText(dir));
  Files::WriteText(dir + "/empty", "");
  // An empty file is a successful read of an empty string, which differs from having no value.
  EXPECT_EQ(Files::ReadText(dir + "/empty", &error), std::string());
  EXPECT_EQ(error, "");
  Files::DeleteTree(dir);
}

TEST(FilesTest, KeepingAsideNeverReplacesAFileKeptBefore) {
  const std::string dir = vta::test::MakeTempDir("vta-files-");
  const std::string path = dir + "/UserData.vta";
  std::vector<std::string> kept;
  for (const char* content : {"first", "second", "third"}) {
    Files::WriteText(path, content);
    // KeepAside moves the file and returns its new path, so the next round writes a fresh file
    // under the old name.
    kept.push_back(Files::KeepAside(path, ".corrupt-"));
  }
  EXPECT_EQ(Files::ReadText(kept[0]).value_or(""), "first");
  EXPECT_EQ(Files::ReadText(kept[1]).value_or(""), "second");
  EXPECT_EQ(Files::ReadText(kept[2]).value_or(""), "third");
  // A name that is already taken gets a counter, which starts at 2 for the second file.
  EXPECT_EQ(kept[1], kept[0] + "-2");
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_EQ(Files::KeepAside(path, ".corrupt-"), "");  // nothing there to move
  Files::DeleteTree(dir);
}

TEST(FilesTest, TemporaryFilesOfEndedProcessesAreRemoved) {
  const std::string dir = vta::test::MakeTempDir("vta-files-");
  const std::string dead = "999999999";  // above the largest process id Linux hands out
  // This test's own process is certainly running, so a temporary file with its id may still be in
  // use.
  const std::string alive = std::to_string(::getpid());
  Files::CreateDirectories(dir + "/SurpriseStore");
  const std::vector<std::string> stale = {"UserData.vta.tmp" + dead + "_0", "SurpriseStore/SurpriseData_7.vta.tmp" + dead + "_12"};
  // Near misses that must stay: a living process, no process id, no counter, a counter that is not
  // a number, and a counter without an id. Only ".tmp", an id, "_" and a number together mark a
  // temporary file.
  const std::vector<std::string> kept = {"UserData.vta", "UserData.vta.tmp" + alive + "_3", "notes.tmp",
                                         "a.tmp" + dead, "b.tmp" + dead + "_x", "c.tmp_1"};
  for (const auto& name : stale) Files::WriteText(dir + "/" + name, "part");
  for (const auto& name : kept) Files::WriteText(dir + "/" + name, "keep");
  // Both stale files count, so subfolders are searched as well.
  EXPECT_EQ(Files::RemoveStaleTemporaryFiles(dir), 2);
  for (const auto& name : stale) EXPECT_FALSE(Files::Exists(dir + "/" + name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(Files::Exists(dir + "/" + name)) << name;
  EXPECT_EQ(Files::RemoveStaleTemporaryFiles(dir + "/absent"), 0);
  Files::DeleteTree(dir);
}

TEST(FilesTest, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  std::string dir = vta::test::MakeTempDir("vta-files-");
  std::string path = dir + "/record.vta";
  Files::WriteAtomic(path, std::string("old"));
  Files::WriteAtomic(path, std::string("new content"));
  EXPECT_EQ(Files::ReadText(path).value_or(""), "new content");
  EXPECT_EQ(Files::List(dir), std::vector<std::string>{"record.vta"}) << "no temporary file is left";
  // The missing folders are not created; the write throws and the caller has to deal with it.
  EXPECT_THROW(Files::WriteAtomic(dir + "/missing/sub/file", std::string("x")), std::runtime_error);
  Files::DeleteTree(dir);
}

// Background writes of a file land in the order they were asked for, whatever reads, replaces or moves
// the file waits for them, and one that fails says why and leaves the file as it was.
TEST(FilesTest, BackgroundWritesLandInOrderAndWhatTouchesTheFileWaitsForThem) {
  const std::string dir = vta::test::MakeTempDir("background-writes");
  const std::string path = dir + "/record.vta";
  auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  for (int i = 0; i < 8; ++i) Files::WriteAtomicInBackground(path, bytes("version " + std::to_string(i)));
  // Reading waits for the queue, so it sees the last of the eight versions and never one in
  // between.
  EXPECT_EQ(Files::ReadText(path), "version 7");
  Files::WriteAtomicInBackground(path, bytes("before the move"));
  // If the move did not wait, the pending write could recreate the file under its old name after
  // the move.
  EXPECT_TRUE(Files::Move(path, path + ".moved"));
  EXPECT_EQ(Files::ReadText(path + ".moved"), "before the move");
  EXPECT_FALSE(Files::Exists(path));
  Files::WriteAtomicInBackground(path, bytes("then replaced"));
  // The direct write has to let the queued one finish first, or the older bytes would land on top
  // of the newer.
  Files::WriteAtomic(path, std::string("replaced at once"));
  EXPECT_EQ(Files::ReadText(path), "replaced at once");

  std::vector<std::string> reasons;
  Files::FailAtomicWritesAt(Files::AtomicWriteStep::Flush);
  Files::WriteAtomicInBackground(path, bytes("never flushed"), [&](const std::string& reason) { reasons.push_back(reason); });
  // The queue is emptied before the fault is lifted, otherwise the write might run late and
  // succeed. It also makes sure the callback has filled reasons before they are read.
  Files::FinishBackgroundWrites();
  Files::FailAtomicWritesAt(std::nullopt);
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_NE(reasons[0].find("Could not flush"), std::string::npos) << reasons[0];
  EXPECT_EQ(Files::ReadText(path), "replaced at once");
  // The failed write leaves no temporary file behind.
  EXPECT_EQ(Files::List(dir), (std::vector<std::string>{"record.vta", "record.vta.moved"}));
  Files::DeleteTree(dir);
}

TEST(FilesTest, AtomicWriteOfTheSameBytesLeavesTheFileAsItIs) {
  std::string dir = vta::test::MakeTempDir("vta-files-");
  std::string path = dir + "/record.vta";
  // An atomic write puts a new file in the old one's place, which gives it another inode. An
  // unchanged number therefore shows that nothing was written.
  auto inode = [&] {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
  };
  Files::WriteAtomic(path, std::string("abc"));
  const auto first = inode();
  Files::WriteAtomic(path, std::string("abc"));
  EXPECT_EQ(inode(), first) << "an unchanged record is not written again";
  // Same size, other bytes; then an empty record: each replaces the file.
  for (const std::string text : {"abd", ""}) {
    Files::WriteAtomic(path, text);
    // The "?" keeps a missing file from passing as the empty record.
    EXPECT_EQ(Files::ReadText(path).value_or("?"), text);
  }
  Files::DeleteTree(dir);
}
