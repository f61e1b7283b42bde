// The engine preferences against a real "PlayerPrefs.json": text that is not UTF-8, a damaged file, a file
// that cannot be read, and numbers beyond their type. None of them may cost a stored key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using engine::PlayerPrefs;
namespace Files = engine::Files;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

class PlayerPrefsTest : public EngineFixture {
 protected:
  std::string PrefsPath() const { return DataDir() + "/PlayerPrefs.json"; }
  // The name ends in the fixture's start time in whole seconds, so a lookup succeeds only if the
  // file was moved aside within that same second.
  std::string Aside(const std::string& tag) const {
    return PrefsPath() + tag + std::to_string(kWallClockStartMs / 1000);
  }
  // As after a restart: the file is read again.
  static void Restart() { PlayerPrefs::Reset(); }
};

// 0xC3 opens a two-byte sequence that is never finished and 0xFF occurs nowhere in UTF-8, so a
// value and a key both need repair.
TEST_F(PlayerPrefsTest, ABadByteInOneValueCostsNoOtherWrite) {
  PlayerPrefs::SetString("name", "Mia\xC3");
  PlayerPrefs::SetInt("stars", 3);
  PlayerPrefs::SetString("lang\xFF", "de");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Mia" + R);
  EXPECT_EQ(PlayerPrefs::GetInt("stars"), 3);
  // The raw key and its repaired spelling have to reach the same entry, so a caller that keeps
  // using the bad bytes still finds its value.
  EXPECT_EQ(PlayerPrefs::GetString("lang\xFF"), "de");
  EXPECT_TRUE(PlayerPrefs::HasKey("lang" + R));
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, ADamagedFileIsKeptAsideAndTheKeysReadBeforeTheDamageStay) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::pair<std::string, std::string>> kept;
  };
  // The first text ends inside a key, so just the two pairs completed before it are expected. In
  // the second the bad byte does not end the reading: city comes after it and is expected too.
  const Case cases[] = {
      {"cut short", R"({"udid":"abc123","name":"Ada","la)", {{"udid", "abc123"}, {"name", "Ada"}}},
      {"a bad byte in a value", "{\"udid\":\"abc123\",\"name\":\"Mi\xC3\",\"city\":\"Oslo\"}",
       {{"udid", "abc123"}, {"name", "Mi" + R}, {"city", "Oslo"}}},
      {"text after the object", R"({"udid":"abc123"} and more)", {{"udid", "abc123"}}},
      {"nested values are passed over", R"({"list":[1,{"a":2}],"udid":"abc123",)", {{"udid", "abc123"}}},
      {"not an object", R"(["udid","abc123"])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files::WriteText(PrefsPath(), c.content);
    Restart();
    for (const auto& [key, value] : c.kept) EXPECT_EQ(PlayerPrefs::GetString(key), value) << key;
    EXPECT_FALSE(PlayerPrefs::HasKey("list"));
    EXPECT_EQ(Files::ReadText(Aside(".corrupt-")).value_or(""), c.content);

    PlayerPrefs::SetInt("later", 1);  // the keys that were read are written back with the next change
    Restart();
    for (const auto& [key, value] : c.kept) EXPECT_EQ(PlayerPrefs::GetString(key), value) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("later"), 1);
    // The aside name is the same for each case, so a copy left behind could pass for the result of
    // the next one.
    Files::Delete(Aside(".corrupt-"));
    Files::Delete(PrefsPath());
  }
}

TEST_F(PlayerPrefsTest, AnUnreadableFileStaysUntilTheFirstWriteKeepsItAside) {
  Files::CreateDirectories(PrefsPath());  // a folder where the file belongs
  Files::WriteText(PrefsPath() + "/inside", "kept");
  EXPECT_EQ(PlayerPrefs::GetString("udid", "none"), "none");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "could not be read"), 1);
  EXPECT_TRUE(Files::IsDirectory(PrefsPath()));

  // The write needs this path for its own file, so the folder is moved aside whole, with the file
  // inside it.
  PlayerPrefs::SetString("udid", "fresh");
  EXPECT_EQ(Files::ReadText(Aside(".unreadable-") + "/inside").value_or(""), "kept");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("udid"), "fresh");
}

TEST_F(PlayerPrefsTest, NumbersBeyondTheirTypeGiveTheFallback) {
  Files::WriteText(PrefsPath(), R"({"huge":1e300,"big":3000000000,"low":-1e300,"ok":42,"half":2.5})");
  EXPECT_EQ(PlayerPrefs::GetInt("huge", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("low", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("huge", 1.5f), 1.5f);
  // The four are huge, big and low read as int, whose maximum is 2147483647, and huge read as
  // float, whose maximum is about 3.4e38.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "does not fit"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("ok"), 42);
  EXPECT_EQ(PlayerPrefs::GetInt("half"), 2);
  EXPECT_EQ(PlayerPrefs::GetFloat("half"), 2.5f);
  // 3000000000 is too large for an int but a float holds it exactly, so the type asked for decides
  // whether the fallback is used.
  EXPECT_EQ(PlayerPrefs::GetFloat("big"), 3e9f);
}

}  // namespace
}  // namespace vta::test
