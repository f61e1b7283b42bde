// The studio save file: both forms byte for byte, load by id, damaged files, paths and developer operations.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "studiokit/save/SaveLoadManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::StudioKit;
namespace Files = engine::Files;

// A record is stored as text under FullClassName, together with the id passed to its constructor,
// and VTA_FIELDS names the members that are written and read. The initial values matter: they are
// what a member keeps when a file says nothing about it.
struct PersistentData : SaveLoadRecord<PersistentData> {
  static constexpr const char* FullClassName = "Tessant.PellowMiniSafari.PersistentData";
  using SaveLoadRecord::SaveLoadRecord;
  bool isTutorialDone = false;
  int quizIndex = 0;
  int64_t firstPlayed = 0;
  std::string playerNote;
  std::vector<std::string> photographed;
  VTA_FIELDS(isTutorialDone, quizIndex, firstPlayed, playerNote, photographed)
};

// The same record class after a field was added to it.
struct PersistentDataV2 : SaveLoadRecord<PersistentDataV2> {
  // The same name as PersistentData, so the chunks written for the older form reach this one.
  static constexpr const char* FullClassName = "Tessant.PellowMiniSafari.PersistentData";
  using SaveLoadRecord::SaveLoadRecord;
  bool isTutorialDone = false;
  int quizIndex = 0;
  int64_t firstPlayed = 0;
  std::string playerNote;
  std::vector<std::string> photographed;
  // Not zero, so that a member set to zero by the load can be told from one left alone.
  int arUnlocks = 7;
  VTA_FIELDS(isTutorialDone, quizIndex, firstPlayed, playerNote, photographed, arUnlocks)
};

struct LockableSong : SaveLoadRecord<LockableSong> {
  static constexpr const char* FullClassName = "Tessant.Gnombles.LockableSong";
  using SaveLoadRecord::SaveLoadRecord;
  // Locked by default, so an unlocked song after a load can only come from the file.
  bool isLocked = true;
  VTA_FIELDS(isLocked)
};

struct Root : ISaveLoadRoot {
  // Plain pointers without ownership: the records have to outlive each use of a manager this root
  // is registered with.
  std::vector<SaveLoadData*> records;
  std::vector<SaveLoadData*> GetData() override { return records; }
};

std::string Golden(const std::string& name) { return *Files::ReadText(std::string(VTA_TEST_DATA_DIR) + "/" + name); }

class SaveLoadManagerTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Loading finds classes by their registered name; a file that names a class not registered
    // counts as damaged.
    SaveLoadData::RegisterClass<PersistentData>();
    SaveLoadData::RegisterClass<LockableSong>();
  }
  std::string Folder() const { return DataDir() + "/PellowMiniSafari"; }

  // The records of the golden files, with the values they hold there.
  void FillGoldenValues() {
    // These values and the golden files belong together: changing one here changes the bytes
    // written and means new golden files. The note holds quotes and a backslash so that escaping
    // is covered.
    flags.isTutorialDone = true;
    flags.quizIndex = 3;
    flags.firstPlayed = 9007199254740993LL;  // 2^53 + 1: survives only as an integer
    flags.playerNote = "say \"hi\" \\ bye";
    flags.photographed = {"lion", "zebra"};
    song.isLocked = false;
  }
  SaveLoadManager MakeManager(SaveType type) {
    SaveLoadManager manager(type, SaveLoadManager::SafariModuleFolder);
    // The root is a member of the fixture, so it outlives the manager returned from here. The
    // order of the records is the order of the chunks in the file.
    root.records = {&flags, &song};
    manager.Register(root);
    return manager;
  }

  PersistentData flags{"flags"};
  LockableSong song{"song_1"};
  Root root;
};

TEST_F(SaveLoadManagerTest, BothFormsAreWrittenByteForByteAndReadBack) {
  struct Case {
    SaveType type;
    const char* file;
    const char* golden;
  } cases[] = {{SaveType::Json, "Save.json", "golden.json"}, {SaveType::Binary, "Save.vta", "golden.vta"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    FillGoldenValues();
    SaveLoadManager manager = MakeManager(c.type);
    ASSERT_TRUE(manager.Save("Save"));
    EXPECT_EQ(*Files::ReadText(Folder() + "/" + c.file), Golden(c.golden));

    // New records with the same ids, still at their defaults, and a manager of their own: whatever
    // they hold afterwards has come from the file.
    PersistentData freshFlags{"flags"};
    LockableSong freshSong{"song_1"};
    SaveLoadManager reader(c.type, SaveLoadManager::SafariModuleFolder);
    Root freshRoot;
    freshRoot.records = {&freshFlags, &freshSong};
    reader.Register(freshRoot);
    ASSERT_TRUE(reader.Load("Save"));
    EXPECT_TRUE(freshFlags.isTutorialDone);
    EXPECT_EQ(freshFlags.quizIndex, 3);
    EXPECT_EQ(freshFlags.firstPlayed, 9007199254740993LL);
    EXPECT_EQ(freshFlags.playerNote, "say \"hi\" \\ bye");
    EXPECT_EQ(freshFlags.photographed, (std::vector<std::string>{"lion", "zebra"}));
    EXPECT_FALSE(freshSong.isLocked);
    // Load leaves the chunks it read in the reader's buffer, and they must equal those the writer
    // saved.
    EXPECT_EQ(reader.dataBuffer.chuncks, manager.dataBuffer.chuncks);
  }
  // The JSON form is one object whose only key is "chuncks".
  const engine::JsonNode root = engine::JsonNode::Parse(Golden("golden.json"));
  EXPECT_EQ(root.Keys(), std::vector<std::string>{"chuncks"});
}

TEST_F(SaveLoadManagerTest, LoadOverwritesRegisteredRecordsByIdFieldByField) {
  // Stored: two texts for "flags" (the later lacks most fields), one for an id nobody has.
  const std::string file = SaveLoadManager::ToJsonText({{
      {PersistentData::FullClassName,
       {R"({"id":"flags","quizIndex":1,"playerNote":"first"})", R"({"id":"flags","quizIndex":2})",
        R"({"id":"retired","quizIndex":99})"}},
  }});
  // No manager exists yet that would create the folder, so the test does it before writing the
  // file.
  Files::CreateDirectories(Folder());
  Files::WriteText(Folder() + "/Save.json", file);

  PersistentDataV2 newer{"flags"};
  // A second record with the same id: a stored text goes to every registered record it fits, not
  // just to the first.
  PersistentDataV2 twin{"flags"};
  LockableSong untouched{"song_1"};
  // Set against its default, so a load that reset records without a stored text would show.
  untouched.isLocked = false;
  Root r;
  r.records = {&newer, &twin, &untouched};
  SaveLoadManager manager(SaveType::Json, SaveLoadManager::SafariModuleFolder);
  manager.Register(r);
  ASSERT_TRUE(manager.Load("Save"));
  for (PersistentDataV2* record : {&newer, &twin}) {
    EXPECT_EQ(record->quizIndex, 2) << "the later text wins";
    EXPECT_EQ(record->playerNote, "first") << "a field the later text lacks keeps the earlier value";
    EXPECT_EQ(record->arUnlocks, 7) << "a field the file never had keeps its default";
  }
  EXPECT_FALSE(untouched.isLocked) << "a record with no stored text keeps its values";
  // The text for the id "retired" finds no record and is passed over without an error.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

TEST_F(SaveLoadManagerTest, NoFileLoadsNothingAndMakesTheFolder) {
  SaveLoadManager manager = MakeManager(SaveType::Binary);
  // A missing file is the normal state before the first save, so Load reports success, leaves the
  // records at their defaults and creates the folder.
  EXPECT_TRUE(manager.Load("Save"));
  EXPECT_TRUE(Files::IsDirectory(Folder()));
  EXPECT_FALSE(flags.isTutorialDone);
  EXPECT_TRUE(song.isLocked);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Save Load Manager: Path = " + Folder() + "/Save.vta"), 1);
}

TEST_F(SaveLoadManagerTest, ADamagedFileWithNothingLeftToReadLoadsNothingAndIsKeptAside) {
  const std::string binary = Golden("golden.vta");
  const std::string json = Golden("golden.json");
  const std::string unknownClass = SaveLoadManager::ToJsonText({{{"Tessant.Gone", {R"({"id":"x"})"}}}});
  // A good first chunk followed by a bad one: nothing of the first may be applied either.
  const std::string badSecond = SaveLoadManager::ToJsonText(
      {{{PersistentData::FullClassName, {R"({"id":"flags","quizIndex":5})"}}, {LockableSong::FullClassName, {"[1]"}}}});
  // Each row must fail as a whole. The huge count ends in the bytes ff ff ff 7f, in little-endian
  // order 2147483647, far more than the file could hold. The JSON row without chunks uses the key
  // "chunks", which the reader does not accept for "chuncks".
  struct Case {
    const char* what;
    SaveType type;
    std::string bytes;
  } cases[] = {
      {"binary cut in a length", SaveType::Binary, binary.substr(0, 10)},
      {"binary with a huge count", SaveType::Binary, binary.substr(0, 52) + std::string("\xff\xff\xff\x7f", 4)},
      {"not a save file", SaveType::Binary, "hello"},
      {"empty", SaveType::Binary, ""},
      {"json cut short", SaveType::Json, json.substr(0, json.size() - 3)},
      {"json without chunks", SaveType::Json, R"({"chunks":[]})"},
      {"unknown record class", SaveType::Json, unknownClass},
      {"a record that is not an object", SaveType::Json, badSecond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLogged();
    const std::string name = c.type == SaveType::Json ? "Save.json" : "Save.vta";
    Files::CreateDirectories(Folder());
    // Removes the damaged file that the row before left aside, since the folder is later expected
    // to hold exactly one file.
    for (const std::string& entry : Files::List(Folder())) Files::Delete(Folder() + "/" + entry);
    Files::WriteText(Folder() + "/" + name, c.bytes);
    PersistentData target{"flags"};
    LockableSong other{"song_1"};
    Root r;
    r.records = {&target, &other};
    SaveLoadManager manager(c.type, SaveLoadManager::SafariModuleFolder);
    manager.Register(r);
    EXPECT_FALSE(manager.Load("Save"));
    // In the last row the first chunk alone would have set 5. The zero shows that the records are
    // written only after the whole file has been read.
    EXPECT_EQ(target.quizIndex, 0);
    EXPECT_FALSE(target.isTutorialDone);
    EXPECT_TRUE(other.isLocked);
    EXPECT_TRUE(manager.dataBuffer.chuncks.empty());
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, "is kept as"), 1);
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, "nothing of it could be saved"), 1);
    const auto left = Files::List(Folder());
    ASSERT_EQ(left.size(), 1u);
    // Only the start of the name is compared; what follows ".damaged" is left open.
    EXPECT_EQ(left[0].rfind(name + ".damaged", 0), 0u) << left[0];
    EXPECT_EQ(*Files::ReadText(Folder() + "/" + left[0]), c.bytes);
  }
}

// A damaged save keeps what still reads of it: every record whose own bytes are whole comes back, the
// rest keep their defaults, the damaged file is kept aside, and the parents' side is told how it went.
TEST_F(SaveLoadManagerTest, ADamagedSaveKeepsEveryRecordThatStillReads) {
  std::vector<std::string> reported;
  // The lambda refers to the local list, so it is taken out of the host interface again at the end
  // of the test.
  VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent =
      [&](const std::string& category, const std::string& action, const std::string& label, std::optional<int>) {
        reported.push_back(category + "/" + action + "/" + label);
      };
  // A module's save: its flags and forty songs, every other one unlocked.
  std::deque<LockableSong> saved;
  for (int i = 0; i < 40; ++i) saved.emplace_back("song_" + std::to_string(i));
  for (int i = 0; i < 40; i += 2) saved[i].isLocked = false;
  FillGoldenValues();
  Root full;
  full.records = {&flags};
  for (auto& song : saved) full.records.push_back(&song);
  SaveLoadManager writer(SaveType::Binary, SaveLoadManager::SafariModuleFolder);
  writer.Register(full);
  ASSERT_TRUE(writer.Save("Save"));
  const std::string path = Folder() + "/Save.vta";
  const std::string bytes = *Files::ReadText(path);
  // Where each record's chunk lies in the file.
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t at = 0, i = 0; i < writer.dataBuffer.chuncks.size(); ++i) {
    // Finds each chunk's place in the file: its size is that of a buffer holding only this chunk,
    // less the 56 bytes around it. The chunk begins 8 bytes before the word "classTypeName", and
    // moving on by its size makes the next search find the following chunk.
    const size_t size = SaveLoadManager::ToBinary({{writer.dataBuffer.chuncks[i]}}).size() - 56;
    at = bytes.find("classTypeName", at) - 8;
    spans.emplace_back(at, at + size);
    at += size;
  }
  // The flags and forty songs: in this file each record has a chunk of its own, which is why
  // damage to one need not cost the others.
  ASSERT_EQ(spans.size(), 41u);

  // A tenth of the bytes flipped where a damaged block of the card lies, part way in.
  std::string flipped = bytes;
  // Inverts the bytes from 30 to 40 percent of the file. Turning over all the bits makes sure that
  // every byte touched really changes.
  for (size_t at = bytes.size() * 3 / 10; at < bytes.size() * 4 / 10; ++at) flipped[at] = static_cast<char>(~flipped[at]);
  const struct {
    const char* what;
    std::string damaged;
  } cases[] = {{"cut in half", bytes.substr(0, bytes.size() / 2)}, {"a tenth of its bytes flipped", flipped}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& entry : Files::List(Folder())) Files::Delete(Folder() + "/" + entry);
    Files::WriteText(path, c.damaged);
    PersistentData readFlags{"flags"};
    std::deque<LockableSong> read;
    for (int i = 0; i < 40; ++i) read.emplace_back("song_" + std::to_string(i));
    Root r;
    r.records = {&readFlags};
    for (auto& song : read) r.records.push_back(&song);
    SaveLoadManager manager(SaveType::Binary, SaveLoadManager::SafariModuleFolder);
    manager.Register(r);
    // Load returns false although it restores records, so false does not mean that nothing was
    // applied.
    EXPECT_FALSE(manager.Load("Save")) << "not read whole";
    int kept = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
      const auto [from, to] = spans[i];
      bool whole = to <= c.damaged.size();
      // A chunk counts as whole if it ends within the damaged file and equals the original byte
      // for byte. Testing whole first keeps the loop from reading past the end of the shortened
      // file.
      for (size_t b = from; whole && b < to; ++b) whole = c.damaged[b] == bytes[b];
      if (!whole) continue;
      ++kept;
      // Chunk 0 belongs to the flags and chunk i to song i - 1, following the order in which the
      // records were registered.
      if (i == 0) {
        EXPECT_EQ(readFlags.quizIndex, 3);
        EXPECT_EQ(readFlags.photographed, flags.photographed);
      } else {
        EXPECT_EQ(read[i - 1].isLocked, saved[i - 1].isLocked) << read[i - 1].Id();
      }
    }
    // Both limits guard the test itself: with too few chunks left it would check next to nothing,
    // and with all 41 there would have been no damage.
    EXPECT_GT(kept, 5) << "the test damages too much to show anything";
    EXPECT_LT(kept, 41);
    const auto left = Files::List(Folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(*Files::ReadText(Folder() + "/" + left[0]), c.damaged) << "the damaged file is kept";
    // The next save writes what was kept, whole.
    ASSERT_TRUE(manager.Save("Save"));
    // Reads through a separate manager; true means that the file written after the salvage is
    // whole again.
    SaveLoadManager again(SaveType::Binary, SaveLoadManager::SafariModuleFolder);
    again.Register(r);
    EXPECT_TRUE(again.Load("Save"));
  }
  // One report for each damaged load, made of the module folder, the action and the outcome. The
  // good loads in between add none.
  EXPECT_EQ(reported, (std::vector<std::string>{"PellowMiniSafari/save_damaged/salvaged", "PellowMiniSafari/save_damaged/salvaged"}));
  VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent = nullptr;
}

TEST_F(SaveLoadManagerTest, AFileFarLargerThanAnySaveIsRefusedUnreadAndKeptAside) {
  // 200 MB of holes: the reader must refuse it by its size, before a byte of it is held.
  Files::CreateDirectories(Folder());
  const std::string path = Folder() + "/Save.vta";
  Files::WriteText(path, "SLMB");
  // Growing the file fills it with zero bytes, which many file systems keep as holes, so the test
  // needs little disk space or time.
  std::filesystem::resize_file(path, 200u << 20);
  // Values other than the defaults, so that a refused load which reset the records would show too.
  FillGoldenValues();
  SaveLoadManager manager = MakeManager(SaveType::Binary);
  EXPECT_FALSE(manager.Load("Save"));
  EXPECT_EQ(flags.quizIndex, 3) << "nothing applied";
  // The file is moved away under another name, which frees its place for the next save.
  EXPECT_FALSE(Files::Exists(path));
  const auto left = Files::List(Folder());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind("Save.vta.toolarge-", 0), 0u) << left[0];
  EXPECT_TRUE(manager.Save("Save")) << "the next save starts a new file";
}

TEST_F(SaveLoadManagerTest, AFailedSaveKeepsTheFormerFile) {
  FillGoldenValues();
  SaveLoadManager manager = MakeManager(SaveType::Binary);
  ASSERT_TRUE(manager.Save("Save"));
  flags.quizIndex = 42;
  // Makes the write step of each atomic write fail until it is switched off. The setting is
  // global, so it is cleared right after the one save it is meant for, or later writes would fail
  // as well.
  Files::FailAtomicWritesAt(Files::AtomicWriteStep::Write);
  EXPECT_FALSE(manager.Save("Save"));
  Files::FailAtomicWritesAt(std::nullopt);
  // The golden file holds quiz index 3, so equal bytes mean that nothing of the save with 42
  // reached the file.
  EXPECT_EQ(*Files::ReadText(Folder() + "/Save.vta"), Golden("golden.vta"));
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "was not saved"), 1);
}

TEST_F(SaveLoadManagerTest, FilePaths) {
  SaveLoadManager binary(SaveType::Binary, SaveLoadManager::SafariModuleFolder);
  SaveLoadManager json(SaveType::Json, SaveLoadManager::MusicModuleFolder);
  const std::string absolute = DataDir() + "/ContentManager/Gnombles/";
  struct Case {
    const char* what;
    // A reference, so both managers have to be declared before the table and live as long as it
    // does.
    const SaveLoadManager& manager;
    std::string folder;
    std::string want;
  } cases[] = {
      {"no folder", binary, "", DataDir() + "/PellowMiniSafari/Safari.vta"},
      {"a sub-folder", binary, "Slot1", DataDir() + "/PellowMiniSafari/Slot1/Safari.vta"},
      {"an absolute folder", json, absolute, absolute + "Safari.json"},
  };
  for (const auto& c : cases) {
    // A relative folder goes below the data folder and the module's own. An absolute one replaces
    // both, which is why the music folder is absent from the last path. The ending follows the
    // save type.
    EXPECT_EQ(c.manager.ComputeFilePath("Safari", c.folder), c.want) << c.what;
    // Working out a path also creates its folder, so ComputeFilePath is not a mere query.
    EXPECT_TRUE(Files::IsDirectory(Files::Directory(c.want))) << c.what;
  }
}

TEST_F(SaveLoadManagerTest, DeleteAndOpenTheSaveFolder) {
  // The list of opened addresses is shared by the whole process, so entries from earlier tests
  // have to go first.
  engine::Application::ClearOpenedURLs();
  // No save folder exists yet, so this logs that no saves were found and opens the data folder
  // instead, the first address in the list checked below.
  SaveLoadManager::OpenSaveFolder("PellowMiniSafari");
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Save Load Manager, saves not found: Path = " + Folder()), 1);
  // Deleting without a folder is no error; it logs the same message, which brings the count to 2.
  SaveLoadManager::DeleteAllSaves("PellowMiniSafari");
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "saves not found"), 2);

  FillGoldenValues();
  SaveLoadManager manager = MakeManager(SaveType::Binary);
  // Saved into a sub-folder, so the deletion below also has to remove what lies deeper in the
  // module's folder.
  ASSERT_TRUE(manager.Save("Save", "Slot1"));
  SaveLoadManager::OpenSaveFolder("PellowMiniSafari");
  EXPECT_EQ(engine::Application::OpenedURLs(),
            (std::vector<std::string>{"file://" + DataDir(), "file://" + Folder()}));
  SaveLoadManager::DeleteAllSaves("PellowMiniSafari");
  EXPECT_FALSE(Files::Exists(Folder()));
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Save Load Manager, saves deleted: Path = " + Folder()), 1);
}

}  // namespace
