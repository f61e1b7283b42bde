// The settings the code reads, the shipped defaults that declare them and the README's table agree, and
// the README lists every option of vta.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/RunOptions.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"

namespace {

// Comes from a macro set by the build. The folder scan and the README lookup both start from this
// path.
const std::string kSource = VTA_SOURCE_DIR;

// Quoted keys after `Settings::<Getter>("` and in constants named like `...Setting = "`.
std::set<std::string> KeysReadByCode() {
  std::set<std::string> keys;
  // Collects quoted keys in two modes. With needCall the marker is followed by a function name: in
  // `Settings::GetInt("a.b"` the letters after the marker give GetInt, `("` is stepped over and
  // a.b is the key. Without it the marker already ends in the opening quote, so the key starts
  // right behind it.
  auto quotedAfter = [&keys](const std::string& text, const std::string& marker, bool needCall) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
      size_t open = at + marker.size();
      if (needCall) {
        // Readers only: Get..., Has (Set writes what the app switches itself).
        const size_t name = open;
        while (open < text.size() && std::isalpha(static_cast<unsigned char>(text[open]))) ++open;
        const std::string call = text.substr(name, open - name);
        // A key handed over as a variable has no quote after the parenthesis and is passed over
        // here; the `Setting = "` marker finds such keys where the constant is defined. The
        // continue still moves on to the next marker.
        if ((call.rfind("Get", 0) != 0 && call != "Has") || text.compare(open, 2, "(\"") != 0) continue;
        open += 2;
      }
      const size_t close = text.find('"', open);
      const std::string key = text.substr(open, close - open);
      // Only dotted text without spaces counts as a key, so other quoted strings, such as
      // messages, stay out of the set.
      if (key.find('.') != std::string::npos && key.find(' ') == std::string::npos) keys.insert(key);
    }
  };
  for (const char* folder : {"engine", "framework", "appbase", "shell", "services", "content", "playroom",
                             "surpriseland", "devtools", "storyplayer", "camservice", "video", "app"}) {
    const std::filesystem::path root = std::filesystem::path(kSource) / folder;
    // The directory iterator throws on a path that does not exist, so an absent folder is skipped
    // and adds no keys.
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string text = engine::Files::ReadText(entry.path().string()).value_or("");
      quotedAfter(text, "Settings::", true);
      quotedAfter(text, "Setting = \"", false);
    }
  }
  return keys;
}

// The text of one "## " section of the README.
std::string ReadmeSection(const std::string& title) {
  const std::string readme = engine::Files::ReadText(kSource + "/README.md").value_or("");
  const size_t start = readme.find("\n## " + title + "\n");
  // An absent heading gives an empty section and so an empty word set, which makes the tests
  // report each key or option as missing.
  if (start == std::string::npos) return {};
  // Searching from start + 1 keeps the heading from matching itself. Deeper headings stay inside
  // the section, since "### " has a third # where the pattern wants a space.
  const size_t end = readme.find("\n## ", start + 1);
  return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Backticked words in the first cell of each table row.
std::set<std::string> FirstCellWords(const std::string& section) {
  std::set<std::string> words;
  size_t line = 0;
  while (line < section.size()) {
    size_t next = section.find('\n', line);
    // A last line without a line break ends at the text's end; line then becomes size + 1 and the
    // loop stops.
    if (next == std::string::npos) next = section.size();
    const std::string row = section.substr(line, next - line);
    line = next + 1;
    if (row.rfind("| ", 0) != 0) continue;
    const std::string cell = row.substr(0, row.find(" |", 1));
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
      const size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      words.insert(cell.substr(open + 1, close - open - 1));
      // Continues behind the closing backtick. Otherwise "`a.b`, `c.d`" would also yield the ", "
      // between the two words.
      open = close;
    }
  }
  return words;
}

}  // namespace

TEST(SettingsTableTest, CodeDefaultsAndReadmeNameTheSameKeys) {
  const std::vector<std::string> known = engine::Settings::KnownKeys();
  const std::set<std::string> declared(known.begin(), known.end());
  for (const std::string& key : KeysReadByCode())
    EXPECT_TRUE(declared.count(key)) << key << " is read by the code but not declared in data/settings.json";

  const std::set<std::string> listed = FirstCellWords(ReadmeSection("Settings"));
  for (const std::string& key : declared) EXPECT_TRUE(listed.count(key)) << key << " is missing from README's table";
  for (const std::string& word : listed) {
    // Words without a dot are not taken for keys, so the first cell may hold other backticked
    // words.
    if (word.find('.') != std::string::npos) {
      EXPECT_TRUE(declared.count(word)) << word << " is in README's table but no setting";
    }
  }
}

TEST(SettingsTableTest, ReadmeListsEveryOption) {
  std::set<std::string> listed;
  // An option shown with its argument, like `--frames N`, is cut to `--frames`; without a space
  // find gives npos and the whole word stays.
  for (const std::string& word : FirstCellWords(ReadmeSection("Running the app")))
    listed.insert(word.substr(0, word.find(' ')));
  for (const vta::RunOption& option : vta::RunOptionTable())
    EXPECT_TRUE(listed.count(std::string(option.name))) << option.name << " is missing from README's option table";
}

// A value that does not fit its key's default is refused; an unknown key is known as such.
TEST(SettingsTableTest, ValuesAreCheckedAgainstTheDefaults) {
  EXPECT_TRUE(engine::Settings::IsKnown("screen.width"));
  EXPECT_TRUE(engine::Settings::IsKnown("device.language"));  // declared, worked out in code
  // The first part of a known key is not a key by itself.
  EXPECT_FALSE(engine::Settings::IsKnown("screen"));
  EXPECT_FALSE(engine::Settings::IsKnown("no.such.key"));
  // CheckValue returns an empty optional for a value that fits. screen.width refuses both "wide"
  // and "12.5", so its value must be a whole number.
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"screen.width", "1280", true},   {"screen.width", "wide", false}, {"screen.width", "12.5", false},
      {"screen.dpi", "400", true},      {"app.debugBuild", "false", true}, {"app.debugBuild", "maybe", false},
      {"device.language", "he", true},  {"services.apiServer", "http://127.0.0.1:1", true},
  };
  for (const auto& [key, value, fits] : cases)
    EXPECT_EQ(!engine::Settings::CheckValue(key, value).has_value(), fits) << key << "=" << value;
}
