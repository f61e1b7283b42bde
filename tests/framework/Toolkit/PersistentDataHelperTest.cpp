// Saved records: the ".vta" format, the three load paths, round trips of nested records, lists and
// dictionaries, interrupted saves, undecodable files, and VTDictionary's stored form.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/device/system/Application.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/NamedCases.h"

namespace {

// Checks saved records from memory to disk and back: a filled record goes through the inherited
// Save, and a later Load has only the file to work from. A record needs a path before it can be
// saved, which comes either from SetFilePath or from the Load that produced it. Several tests put
// raw bytes, folders or injected I/O failures in place of a good file, then look at the returned
// record, the error log and what is left in the folder. The last tests take VTDictionary through
// the JSON layer alone, without files.
enum class TokenType { NONE = 0, DEVICE = 1, SESSION = 2, USER = 3 };

struct Surprise {
  int SurpriseID = 0;
  bool IsVisible = false;
  std::vector<std::string> Tags;
  VTA_FIELDS(SurpriseID, IsVisible, Tags)
  bool operator==(const Surprise&) const = default;
};

struct ChildRecord {
  std::string Name;
  int Stars = 0;
  std::vector<Surprise> Surprises;
  vta::VTDictionary<std::string, std::string> GameData;
  VTA_FIELDS(Name, Stars, Surprises, GameData)
  bool operator==(const ChildRecord& o) const {
    return Name == o.Name && Stars == o.Stars && Surprises == o.Surprises && GameData == o.GameData;
  }
};

struct UserData : vta::PersistentDataHelper<UserData> {
  // Sample sets 42, so -1 after a load shows that nothing was taken from a file.
  int LastUserId = -1;
  std::string Email;
  float Volume = 1.0f;
  TokenType Kind = TokenType::NONE;
  std::vector<int> History;
  vta::VTDictionary<int, ChildRecord> Children;
  vta::VTDictionary<TokenType, std::string> Tokens;
  VTA_FIELDS(LastUserId, Email, Volume, Kind, History, Children, Tokens)
};

// Encode and Decode work on bare bytes whatever the record type, so the tests also use this small
// record to scramble and unscramble UserData files.
struct Counter : vta::PersistentDataHelper<Counter> {
  int Value = 0;
  VTA_FIELDS(Value)
};

using Bytes = std::vector<uint8_t>;

class PersistentDataHelperTest : public vta::test::EngineFixture {
 protected:
  std::string Root() const { return engine::Application::PersistentDataPath(); }
  void TearDown() override {
    // The failure point is set by a static call and would outlast the test object, so it is
    // cleared here for the next test.
    engine::Files::FailAtomicWritesAt(std::nullopt);
    EngineFixture::TearDown();
  }
  // Builds a record that reaches the awkward parts of the format: quotes and a two-byte character,
  // an enum key, empty lists and an empty string value. Later tests rely on child 9 and the
  // SESSION token being absent.
  static UserData Sample() {
    UserData d;
    d.LastUserId = 42;
    d.Email = "parent@example.com \"quoted\" \xC3\xA9";
    // A quarter is exact in binary, so the trip through decimal text has nothing to round.
    d.Volume = 0.25f;
    d.Kind = TokenType::SESSION;
    d.History = {3, 1, 4, 1, 5};
    ChildRecord mia{"Mia", 120, {{7, true, {"home", "new"}}, {9, false, {}}}, {}};
    // JSON held inside a string: it has to come back as the same text, not as a nested object.
    mia.GameData.emplace("150", "{\"Drawings\":[]}");
    mia.GameData.emplace("5", "");
    d.Children.emplace(1, mia);
    d.Children.emplace(2, ChildRecord{"Leo", 0, {}, {}});
    d.Tokens.emplace(TokenType::DEVICE, "dev-token");
    d.Tokens.emplace(TokenType::USER, "user-token");
    return d;
  }
  // An empty result means no temporary or set-aside file is there; it does not prove that the kept
  // file exists.
  std::vector<std::string> Leftovers(const std::string& folder, const std::string& keep) {
    std::vector<std::string> extra;
    for (const auto& name : engine::Files::List(folder))
      if (name != keep) extra.push_back(name);
    return extra;
  }
};

// UserData has no equality operator, so the fields are compared one at a time, which also names
// the one that differs. The file path is not compared.
void ExpectSameUserData(const UserData& a, const UserData& b) {
  EXPECT_EQ(a.LastUserId, b.LastUserId);
  EXPECT_EQ(a.Email, b.Email);
  EXPECT_FLOAT_EQ(a.Volume, b.Volume);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.History, b.History);
  EXPECT_TRUE(a.Children == b.Children);
  EXPECT_TRUE(a.Tokens == b.Tokens);
}

// ---- the byte scramble ----------------------------------------------------------------------------

TEST(PersistentScramble, DecodeUndoesEncodeAndNullStaysNull) {
  const std::vector<Bytes> inputs = {{}, {0}, {255}, {0, 255, 128, 1, 254, 7, 9, 200, 33, 0, 0, 0, 0, 0, 0, 0}};
  for (const Bytes& input : inputs) {
    Bytes b = input;
    EXPECT_EQ(Counter::Encode(&b), &b);  // in place
    // Only the 16-byte input has to look different once encoded; the shorter ones are held to the
    // round trip alone.
    if (input.size() >= 8) {
      EXPECT_NE(b, input);
    }
    Counter::Decode(&b);
    EXPECT_EQ(b, input);
  }
  Bytes all(512);
  // The cast wraps at 256, so each byte value occurs at two positions, for example 5 at index 5
  // and at index 261.
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
  Bytes copy = all;
  Counter::Decode(Counter::Encode(&copy));
  EXPECT_EQ(copy, all);
  EXPECT_EQ(Counter::Encode(nullptr), nullptr);
  EXPECT_EQ(Counter::Decode(nullptr), nullptr);
}

// ---- round trips and paths ------------------------------------------------------------------------

TEST_F(PersistentDataHelperTest, SaveThenLoadGivesTheSameRecord) {
  UserData saved = Sample();
  // An empty folder with a name must address the same file that the one-name Load opens below.
  saved.SetFilePath("", "UserData");
  saved.Save();
  UserData loaded = UserData::Load("UserData");
  ExpectSameUserData(loaded, saved);
  EXPECT_EQ(loaded.Children.at(1).Surprises[0].Tags, (std::vector<std::string>{"home", "new"}));
}

TEST_F(PersistentDataHelperTest, FileHoldsTheScrambledBase64OfTheRecordJson) {
  UserData saved = Sample();
  saved.SetFilePath(Root() + "/UserData.vta");
  saved.Save();
  auto raw = engine::Files::ReadBytes(Root() + "/UserData.vta");
  ASSERT_TRUE(raw);
  // Reading undoes the layers from the outside in: first the scramble, then Base64, which leaves
  // the JSON. A save therefore applies them in the opposite order.
  Counter::Decode(&*raw);
  auto json = engine::Base64::DecodeToString(std::string(raw->begin(), raw->end()));
  ASSERT_TRUE(json) << "not Base64 after unscrambling";
  EXPECT_EQ(*json, UserData::ReadFile(Root() + "/UserData.vta"));
  const engine::JsonNode n = engine::JsonNode::Parse(*json);
  EXPECT_EQ(n["LastUserId"].AsInt(), 42);
  EXPECT_EQ(n["Kind"].AsInt(), 2);  // enums as integers
  EXPECT_EQ(n["Children"]["keys"].Size(), 2u);
  EXPECT_EQ(n["Children"]["values"].Size(), 2u);
  // The path belongs to the loaded object and is not among the listed fields, so it never reaches
  // the file.
  EXPECT_FALSE(n.Has("FilePath"));
  EXPECT_EQ(json->find('\n'), std::string::npos);  // compact
}

TEST_F(PersistentDataHelperTest, MissingFileGivesADefaultRecordAndCreatesNothing) {
  // The returned record already knows its path even though no file was found, which is why the
  // Save further down needs no SetFilePath.
  UserData d = UserData::Load("SurpriseStore", "SurpriseData_Guest");
  EXPECT_EQ(d.LastUserId, -1);
  EXPECT_TRUE(d.Children.empty());
  EXPECT_EQ(d.FilePath(), Root() + "/SurpriseStore/SurpriseData_Guest.vta");
  EXPECT_TRUE(engine::Files::IsDirectory(Root() + "/SurpriseStore"));  // the folder is made anyway
  EXPECT_FALSE(engine::Files::Exists(d.FilePath()));
  d.Save();
  EXPECT_TRUE(engine::Files::Exists(d.FilePath()));
}

TEST_F(PersistentDataHelperTest, EachLoadFormAddressesItsFile) {
  VTExternal::VTAppContextData context;
  // The trailing slash matters for the expected path, where the file name follows it directly.
  context.ContentSavePath = Root() + "/ContentManager/PlayRoom/";
  engine::Files::CreateDirectories(context.ContentSavePath);
  struct Case {
    Counter loaded;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Counter::Load("ServiceData"), Root() + "/ServiceData.vta"},
      {Counter::Load("ContentManager", "ContentData"), Root() + "/ContentManager/ContentData.vta"},
      {Counter::Load("", "CacheData"), Root() + "//CacheData.vta"},
      {Counter::Load(context, "PlayRoomData"), Root() + "/ContentManager/PlayRoom/PlayRoomData.vta"},
  };
  // Each file gets its own number from 1 to 4, so a load form that addressed the wrong file would
  // read back another form's number.
  int value = 1;
  // Taken by copy because the cases are const and the loaded record is changed before it is saved.
  for (Case c : cases) {
    EXPECT_EQ(c.loaded.FilePath(), c.expected);
    c.loaded.Value = value;
    c.loaded.Save();
    ++value;
  }
  EXPECT_EQ(Counter::Load("ServiceData").Value, 1);
  EXPECT_EQ(Counter::Load("ContentManager", "ContentData").Value, 2);
  EXPECT_EQ(Counter::Load("CacheData").Value, 3);  // the empty folder segment names the same file
  EXPECT_EQ(Counter::Load(context, "PlayRoomData").Value, 4);
}

TEST_F(PersistentDataHelperTest, SaveWithoutAPathIsRefused) {
  Counter c;
  EXPECT_THROW(c.Save(), std::runtime_error);
  // The refusal comes before anything is written, so the folder is still empty.
  EXPECT_TRUE(engine::Files::List(Root()).empty());
}

TEST_F(PersistentDataHelperTest, ClearDeletesTheFileAndLogsWhenItCannot) {
  Counter c = Counter::Load("Counter");
  c.Save();
  c.Clear();
  EXPECT_FALSE(engine::Files::Exists(c.FilePath()));
  EXPECT_NO_THROW(c.Clear());  // nothing to delete

  // A path that names a folder with something in it cannot be deleted.
  const std::string blocked = Root() + "/Blocked.vta";
  engine::Files::CreateDirectories(blocked + "/inside");
  c.SetFilePath(blocked);
  EXPECT_NO_THROW(c.Clear());
  // The match stops at the reason, so the wording after it is left open.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error,
                        "Unable to delete persistent data file with path: " + blocked + "\r\nReason: "),
            1);
}

// ---- saving never loses the old record ------------------------------------------------------------

struct SaveStep {
  const char* name;
  engine::Files::AtomicWriteStep step;
};
VTA_CASE_PRINTS_AS(SaveStep, name)

class InterruptedSave : public PersistentDataHelperTest, public ::testing::WithParamInterface<SaveStep> {};

// The old record has id 1 and one child, the new one id 42 and two children, so a mixture of both
// would show. Whichever step fails, Save must throw and leave the old file whole.
TEST_P(InterruptedSave, OldRecordStaysReadable) {
  UserData d = UserData::Load("UserData");
  d.LastUserId = 1;
  d.Children.emplace(1, ChildRecord{"Mia", 5, {}, {}});
  d.Save();

  UserData changed = Sample();
  changed.SetFilePath(d.FilePath());
  engine::Files::FailAtomicWritesAt(GetParam().step);
  EXPECT_THROW(changed.Save(), std::runtime_error);
  // Lifted before the load, so that the checks and the second save run under normal conditions.
  engine::Files::FailAtomicWritesAt(std::nullopt);

  UserData back = UserData::Load("UserData");
  EXPECT_EQ(back.LastUserId, 1);
  ASSERT_EQ(back.Children.size(), 1u);
  EXPECT_EQ(back.Children.at(1).Name, "Mia");
  // The failed save is reported by its exception alone, and loading the old file gives nothing to
  // log.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  EXPECT_TRUE(Leftovers(Root(), "UserData.vta").empty());  // no temporary file stays behind

  // The same object that failed is saved again, so a failure must not leave it unusable.
  changed.Save();  // and the next save goes through
  ExpectSameUserData(UserData::Load("UserData"), changed);
}

// One test runs per listed step; a step added to the atomic write is covered only once it is
// listed here too.
INSTANTIATE_TEST_SUITE_P(EveryStep, InterruptedSave,
                         ::testing::Values(SaveStep{"Create", engine::Files::AtomicWriteStep::Create},
                                           SaveStep{"Write", engine::Files::AtomicWriteStep::Write},
                                           SaveStep{"Flush", engine::Files::AtomicWriteStep::Flush},
                                           SaveStep{"Close", engine::Files::AtomicWriteStep::Close},
                                           SaveStep{"Rename", engine::Files::AtomicWriteStep::Rename}),
                         vta::test::CaseName());

// ---- files that do not decode ---------------------------------------------------------------------

struct BadFile {
  const char* name;
  // The bytes exactly as they lie on disk, so a case meant to fail after the unscrambling must be
  // scrambled already.
  Bytes content;
};
VTA_CASE_PRINTS_AS(BadFile, name)

Bytes Scrambled(const std::string& text) {
  Bytes b(text.begin(), text.end());
  // Only the scramble is applied; a case that should get past the Base64 stage passes in Base64
  // text.
  Counter::Encode(&b);
  return b;
}

class UndecodableFile : public PersistentDataHelperTest, public ::testing::WithParamInterface<BadFile> {};

// Load must move the bad file aside, log one error naming its path and return a default record
// that can still be saved to the original path.
TEST_P(UndecodableFile, IsKeptAsideAndADefaultRecordIsUsed) {
  const std::string path = Root() + "/UserData.vta";
  engine::Files::WriteBytes(path, GetParam().content);

  UserData d = UserData::Load("UserData");
  EXPECT_EQ(d.LastUserId, -1);
  EXPECT_TRUE(d.Children.empty());
  EXPECT_EQ(d.FilePath(), path);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, path), 1);

  // The suffix is the fixture's clock in whole seconds; the integer division drops the rest, as
  // 2999 ms would give 2.
  const std::string aside = path + ".corrupt-" + std::to_string(kWallClockStartMs / 1000);
  ASSERT_TRUE(engine::Files::Exists(aside));
  EXPECT_EQ(*engine::Files::ReadBytes(aside), GetParam().content);  // the bad bytes are not lost
  // The file is moved and not copied, which leaves the path free for the next save.
  EXPECT_FALSE(engine::Files::Exists(path));

  d.LastUserId = 3;
  d.Save();
  EXPECT_EQ(UserData::Load("UserData").LastUserId, 3);
}

// The cases fail at successive stages: the raw bytes, the Base64, the JSON, its top-level type and
// finally a field. The truncated case cuts 24 Base64 characters to 10, which is not a multiple of
// four. In the last case LastUserId 5 is readable, yet the test expects -1: one bad dictionary
// discards the whole record rather than leaving it half filled.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UndecodableFile,
    ::testing::Values(BadFile{"Empty", {}}, BadFile{"NotBase64", {0x00, 0xff, 0x10, 0x80, 0x7f}},
                      BadFile{"PlainJson", Bytes{'{', '}'}},
                      BadFile{"TruncatedBase64", Scrambled(engine::Base64::Encode(std::string("{\"LastUserId\":5}"))
                                                               .substr(0, 10))},
                      BadFile{"NotJson", Scrambled(engine::Base64::Encode(std::string("LastUserId=5")))},
                      BadFile{"JsonArray", Scrambled(engine::Base64::Encode(std::string("[1,2]")))},
                      BadFile{"DictionaryListsOfDifferentLength",
                              Scrambled(engine::Base64::Encode(
                                  std::string(R"({"LastUserId":5,"Tokens":{"keys":[1,2],"values":["a"]}})")))}),
    vta::test::CaseName());

// ---- text that is not UTF-8, files that cannot be read -----------------------------------------------

TEST_F(PersistentDataHelperTest, ARecordHoldingEveryKindOfBadTextRoundTrips) {
  const std::string R = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    const char* what;
    std::string text;
    std::string stored;
  };
  // A truncated but otherwise valid start counts as one error, so E2 82 gives one replacement
  // character. Bytes that cannot continue a form are replaced singly: A0 may not follow ED, so ED
  // A0 80 gives three. Zero and control bytes are valid text and return unchanged; their length is
  // given explicitly because a zero would end the literal early.
  const Case cases[] = {
      {"a lone lead byte", "Mia\xC3", "Mia" + R},
      {"a stray continuation byte", "a\x80z", "a" + R + "z"},
      {"a truncated form", "\xE2\x82", R},
      {"an overlong form", "\xC0\xAF", R + R},
      {"a surrogate", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"bytes never used", "\xFE\xFF", R + R},
      {"zero and control bytes", std::string("\0\x01\x1F", 3), std::string("\0\x01\x1F", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserData d = Sample();
    d.SetFilePath(Root() + "/UserData.vta");
    d.Email = c.text;
    ChildRecord child{c.text, 3, {{1, true, {c.text}}}, {}};
    // The key is bad text too, so after loading it is found only under its replaced form.
    child.GameData.emplace(c.text, c.text);
    d.Children.emplace(9, child);
    d.Tokens[TokenType::SESSION] = c.text;
    d.Save();

    UserData back = UserData::Load("UserData");
    EXPECT_EQ(back.LastUserId, 42);
    EXPECT_EQ(back.Email, c.stored);
    // Children 1 and 2 from Sample, plus the 9 added above.
    ASSERT_EQ(back.Children.size(), 3u);
    const ChildRecord& kept = back.Children.at(9);
    EXPECT_EQ(kept.Name, c.stored);
    EXPECT_EQ(kept.Surprises.at(0).Tags, std::vector<std::string>{c.stored});
    EXPECT_EQ(kept.GameData.at(c.stored), c.stored);
    EXPECT_EQ(back.Tokens.at(TokenType::SESSION), c.stored);
    EXPECT_EQ(back.Children.at(1).Name, "Mia");
    EXPECT_TRUE(Leftovers(Root(), "UserData.vta").empty()) << "nothing set aside";
  }
  // Checked after the loop, so it covers all the cases together.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

TEST_F(PersistentDataHelperTest, AFileThatCannotBeReadIsNeverSavedOverInThatRun) {
  const std::string path = Root() + "/UserData.vta";
  engine::Files::CreateDirectories(path);  // a folder where the file belongs: every read fails
  // This marker would no longer be found here if the folder were moved or replaced.
  engine::Files::WriteText(path + "/inside", "kept");

  UserData d = UserData::Load("UserData");
  EXPECT_EQ(d.LastUserId, -1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, path + " is there but could not be read"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, ".corrupt-"), 0);
  EXPECT_TRUE(engine::Files::IsDirectory(path)) << "a read error is no reason to move the record";
  EXPECT_TRUE(Leftovers(Root(), "UserData.vta").empty());
  // This second load logs the second of the two errors counted at the end.
  EXPECT_EQ(UserData::Load("UserData").LastUserId, -1);  // and the next start reads it again

  d.LastUserId = 5;
  // A record whose file exists but could not be read is marked, and its Save then returns quietly.
  // A record without a path throws instead.
  EXPECT_TRUE(d.SavesRefused());
  d.Save();
  d.Save();
  EXPECT_EQ(engine::Files::ReadText(path + "/inside").value_or(""), "kept") << "nothing replaced it";
  EXPECT_TRUE(Leftovers(Root(), "UserData.vta").empty());
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 2) << "one line for each of the two reads, none for the saves";
}

// A record is read from the newest readable of its file and the copies earlier versions set aside: a file
// that fails its first read at start reads whole at the next; one whose every read fails is found in its
// copy; a fresh file written after a copy wins over it.
TEST_F(PersistentDataHelperTest, TheNewestReadableOfTheFileAndItsKeptCopiesIsRead) {
  const std::string path = Root() + "/UserData.vta";
  UserData d;
  d.SetFilePath(path);
  d.LastUserId = 7;
  d.Save();

  // The failure covers the first load only; the second one reads the same untouched file and finds
  // 7.
  engine::Files::FailNextReadsOf(path);
  EXPECT_EQ(UserData::Load("UserData").LastUserId, -1);
  EXPECT_EQ(UserData::Load("UserData").LastUserId, 7) << "the next start";

  // An earlier version's copy of a record it could not read, then the fresh record it wrote over it.
  ASSERT_TRUE(engine::Files::Move(path, path + ".unreadable-1700000000"));
  // The copy is dated an hour back so that the fresh file is clearly the newer; written moments
  // apart, the two could carry the same time.
  std::filesystem::last_write_time(path + ".unreadable-1700000000", std::filesystem::file_time_type::clock::now() -
                                                                         std::chrono::hours(1));
  UserData fresh;
  fresh.SetFilePath(path);
  fresh.LastUserId = 3;
  fresh.Save();
  EXPECT_EQ(UserData::Load("UserData").LastUserId, 3) << "the newer file";
  // Unlike the failure used above, this one lasts until it is cleared, so the live file stays
  // unreadable for the whole load.
  engine::Files::FailReadsOf(path);
  UserData fromCopy = UserData::Load("UserData");
  engine::Files::FailReadsOf(std::nullopt);
  EXPECT_EQ(fromCopy.LastUserId, 7) << "the live file unreadable: its copy";
  EXPECT_TRUE(fromCopy.SavesRefused()) << "the live file may hold more than the copy";
}

// ---- VTDictionary ---------------------------------------------------------------------------------

struct Config {
  vta::VTDictionary<std::string, int> Map;
  VTA_FIELDS(Map)
};

TEST(VTDictionaryTest, StoredAsParallelKeyAndValueLists) {
  Config c;
  c.Map.emplace("en", 1);
  c.Map.emplace("fr", 2);
  c.Map.emplace("de", 3);
  const std::string json = engine::JsonUtility::ToJson(c);
  const engine::JsonNode n = engine::JsonNode::Parse(json)["Map"];
  ASSERT_EQ(n["keys"].Size(), 3u);
  ASSERT_EQ(n["values"].Size(), 3u);
  // No order of the stored keys is assumed, only that both lists agree by index: if the first key
  // is "fr", the first value must be 2.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(c.Map.at(n["keys"].At(i).AsString()), n["values"].At(i).AsInt());

  Config back = engine::JsonUtility::FromJson<Config>(json);
  EXPECT_EQ(back.Map.size(), 3u);
  EXPECT_EQ(back.Map.at("fr"), 2);
  std::vector<std::string> storedOrder;
  for (size_t i = 0; i < 3; ++i) storedOrder.push_back(n["keys"].At(i).AsString());
  // After a load, Keys gives the order found in the file.
  EXPECT_EQ(back.Map.Keys(), storedOrder);
  EXPECT_EQ(back.Map.Values().size(), 3u);
}

// Erase and emplace change the map but not the lists, so Keys still gives "a" while the map holds
// only "b". Code that needs current lists after such edits has to write the dictionary first.
TEST(VTDictionaryTest, ListsAreNotLiveViews) {
  Config c = engine::JsonUtility::FromJson<Config>(R"({"Map":{"keys":["a"],"values":[1]}})");
  c.Map.erase("a");
  c.Map.emplace("b", 2);
  EXPECT_EQ(c.Map.Keys(), (std::vector<std::string>{"a"}));
  engine::JsonUtility::ToJson(c);  // writing refills the lists
  EXPECT_EQ(c.Map.Keys(), (std::vector<std::string>{"b"}));
}

// Add, unlike emplace, updates the map and both lists at once, so Keys is current without a write
// in between.
TEST(VTDictionaryTest, AddedPairIsPartOfTheNextSave) {
  Config c;
  c.Map.Add({"en", 1});
  EXPECT_EQ(c.Map.at("en"), 1);
  EXPECT_EQ(c.Map.Keys(), (std::vector<std::string>{"en"}));
  c.Map.Add({"en", 5});  // a present key takes the new value and keeps its one place
  EXPECT_EQ(c.Map.Keys(), (std::vector<std::string>{"en"}));
  EXPECT_EQ(c.Map.Values(), (std::vector<int>{5}));
  c.Map.Add({"fr", 2});
  Config back = engine::JsonUtility::FromJson<Config>(engine::JsonUtility::ToJson(c));
  EXPECT_EQ(back.Map.size(), 2u);
  EXPECT_EQ(back.Map.at("en"), 5);
  EXPECT_EQ(back.Map.at("fr"), 2);
}

TEST(VTDictionaryTest, ListsOfDifferentLengthLeaveItEmptyAndSaySo) {
  Config c;
  c.Map.emplace("old", 9);
  // Caught by hand because the message, with its counts of 3 and 1, is checked as well as the
  // type.
  try {
    engine::JsonUtility::FromJsonOverwrite(R"({"Map":{"keys":["a","b","c"],"values":[1]}})", c);
    FAIL() << "mismatched lists were accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "there are 3 keys and 1 values after deserialization. Make sure that both key and value types "
                 "are serializable.");
  }
  // Neither the earlier "old" entry nor the one complete pair, "a" with 1, may remain.
  EXPECT_TRUE(c.Map.empty());
}

}  // namespace
