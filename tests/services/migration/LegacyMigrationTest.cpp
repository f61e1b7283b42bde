/*
 * Takes the old app's SQLite accounts over into the new user records and checks both sides of the
 * move. A test writes rows through its own connection, runs the migration on the same file, then
 * looks at the resulting users and at the rows left behind. A direct GetMigrationResult call
 * empties the old tables, while UserPersistentData::Initialize leaves them filled until its own
 * record is saved. Parents with children come first in the result and the guest last, even when
 * there is nothing to take. The settings lookup, star progress, database file handling and country
 * list are checked on their own.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "services/accounts/ChildProgress.h"
#include "services/accounts/Country.h"
#include "services/migration/DBManager.h"
#include "services/migration/MigrationHandler.h"
#include "services/migration/VontrelDatabaseManager.h"
#include "services/userstore/UserPersistentData.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace vta;
using Value = std::variant<int64_t, std::string>;

// The old app's database file as the test writes it, with the columns the migration reads and a few it
// does not.
class LegacyDatabase {
 public:
  // SQLite makes a new database when the path has none, so this also serves to create the file.
  // The check is an EXPECT because a constructor cannot use ASSERT.
  explicit LegacyDatabase(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
  }
  // sqlite3_close refuses while statements are still open, so Run and Rows must finalize theirs
  // before this runs.
  ~LegacyDatabase() { sqlite3_close(m_db); }

  // Passing false leaves one whole table out, which is how a database lacking it is made.
  void CreateTables(bool withSurprises = true) {
    Run("CREATE TABLE User (UserID INTEGER PRIMARY KEY, firstname TEXT, lastname TEXT, date_of_birth INTEGER, "
        "email TEXT, Password TEXT, Gender TEXT, pincode TEXT, countryID INTEGER, CountryCode TEXT, Token TEXT, "
        "locale TEXT, AvatarName TEXT, AvatarImage TEXT, AvatarWink TEXT, AvatarSleep TEXT, MaxChildTime INTEGER, "
        "Phone TEXT)");
    Run("CREATE TABLE Child (ChildID INTEGER PRIMARY KEY, ParentID INTEGER, name TEXT, date_of_birth INTEGER, "
        "gender TEXT, use_generic_settings INTEGER, one_eye_image TEXT, eye_closed_image TEXT, image TEXT)");
    Run("CREATE TABLE Settings (Key TEXT, Value TEXT, UpdatedDate INTEGER)");
    if (withSurprises) Run("CREATE TABLE UnlockedSurprises (UserID INTEGER, SurpriseID INTEGER)");
  }
  // Every user gets the same first name and gender. Columns not listed, such as locale and
  // pincode, stay NULL, so the migration has to cope with NULL in them.
  void AddUser(int id, const std::string& email, int country = 0, int maxTime = 0, const std::string& pass = "pw") {
    Run("INSERT INTO User (UserID, firstname, email, Password, Gender, countryID, MaxChildTime) VALUES (?,?,?,?,?,?,?)",
        {int64_t{id}, std::string("Dana"), email, pass, std::string("f"), int64_t{country}, int64_t{maxTime}});
  }
  void AddChild(int id, int parent, const std::string& name, const std::string& gender = "m", int birthday = 0) {
    Run("INSERT INTO Child (ChildID, ParentID, name, gender, date_of_birth) VALUES (?,?,?,?,?)",
        {int64_t{id}, int64_t{parent}, name, gender, int64_t{birthday}});
  }
  // The date is above 2147483647, the largest 32-bit value, so it survives only if it is written
  // and read as 64 bits.
  void AddSetting(const std::string& key, const std::string& value) {
    Run("INSERT INTO Settings (Key, Value, UpdatedDate) VALUES (?,?,?)", {key, value, int64_t{5000000000LL}});
  }
  // The child's ID is the end of the key, sign included: child -2 is stored under
  // "avatar_progress_-2".
  void AddStars(int childID, int stars) {
    AddSetting("avatar_progress_" + std::to_string(childID), R"({"_CurrentStarCount":)" + std::to_string(stars) + "}");
  }
  void AddSurprise(int userID, int surpriseID) {
    Run("INSERT INTO UnlockedSurprises (UserID, SurpriseID) VALUES (?,?)", {int64_t{userID}, int64_t{surpriseID}});
  }
  // Returns -1 when the count could not be read, for instance from a missing table, so a failure
  // cannot pass for an empty table. The name is joined into the text because SQL cannot bind a
  // table name; pass only fixed names.
  int Rows(const std::string& table) {
    int count = -1;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      count = sqlite3_column_int(s, 0);
    // When preparing failed the statement is null, which sqlite3_finalize accepts, so one call
    // covers both ways here.
    sqlite3_finalize(s);
    return count;
  }

  // Runs a single statement; sqlite3_prepare_v2 compiles only the first one in the text. If that
  // fails, ASSERT leaves at once, and nothing leaks because SQLite sets the statement to null.
  void Run(const std::string& sql, const std::vector<Value>& values = {}) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    for (size_t i = 0; i < values.size(); ++i) {
      // SQLite counts parameters from 1, the vector from 0.
      const int index = static_cast<int>(i) + 1;
      // Numbers are bound as integers and all else as text. SQLITE_TRANSIENT makes SQLite copy the
      // text, so it does not depend on how long the vector lives.
      if (auto* n = std::get_if<int64_t>(&values[i])) sqlite3_bind_int64(s, index, *n);
      else sqlite3_bind_text(s, index, std::get<std::string>(values[i]).c_str(), -1, SQLITE_TRANSIENT);
    }
    // SQLITE_DONE means finished without a row. A SELECT that finds something would stop at
    // SQLITE_ROW and fail here; use Rows for counting.
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(m_db);
    sqlite3_finalize(s);
  }

 private:
  sqlite3* m_db = nullptr;
};

class LegacyMigrationTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The locale column is left NULL by AddUser, and the migrated parent is expected to have
    // "en-GB", which matches these two settings.
    engine::Settings::Set("device.language", "en");
    engine::Settings::Set("device.country", "GB");
    DBManager::RegisterTemplate(Eng().Templates());
  }
  // This must be the path DBManager opens, or the migration would look at another file than the
  // one written here. A later test compares it with OpenPath().
  std::string DbPath() const { return engine::Files::Combine(DataDir(), "VTADatabase.bytes"); }
  // The database file the old app left; tables made.
  std::unique_ptr<LegacyDatabase> MakeLegacy(bool withSurprises = true) {
    // The caller keeps this connection open during the migration and uses it to count what is left
    // in the tables.
    auto db = std::make_unique<LegacyDatabase>(DbPath());
    db->CreateTables(withSurprises);
    return db;
  }
  // Null means the user was not taken over, which is what the tests of dropped parents look for.
  static std::shared_ptr<User> Find(const MigrationResult& r, int userID) {
    for (auto& u : r.UserList)
      if (u->UserID() == userID) return u;
    return nullptr;
  }
};

TEST_F(LegacyMigrationTest, ParentsWithChildrenAndTheGuestAreTakenAndTheOldTablesEmptied) {
  auto legacy = MakeLegacy();
  legacy->AddUser(10, "Dana@Example.com", 44, 25, "hash-10");
  legacy->AddUser(20, "nokids@example.com");  // dropped: no children
  legacy->AddUser(30, "other@example.com");
  legacy->AddChild(7, 10, "Noa", "f", 1400000000);
  legacy->AddChild(8, 10, "Eli");
  legacy->AddChild(31, 30, "Tom");
  legacy->AddStars(7, 14);
  legacy->AddStars(8, 0);
  legacy->AddStars(-2, 33);  // the old guest child
  // 20 is a parent's ID and no child has it, so these 99 stars must not turn up anywhere.
  legacy->AddStars(20, 99);
  legacy->AddSurprise(-1, 5);
  legacy->AddSurprise(-1, 3);
  legacy->AddSurprise(10, 8);  // a parent's surprises come from the server later
  // The spelling differs from the stored address only in case. The match ignores case, while the
  // migrated e-mail keeps the spelling of the User table.
  legacy->AddSetting("LastUser", "dana@example.COM");
  legacy->AddSetting("LastChild", "8");

  const MigrationResult result = MigrationHandler::GetMigrationResult();

  // Of three parents two have children; with the guest that makes three entries.
  ASSERT_EQ(result.UserList.size(), 3u);
  EXPECT_EQ(result.UserList[0]->UserID(), 10);
  EXPECT_EQ(result.UserList[1]->UserID(), 30);
  EXPECT_TRUE(result.UserList[2]->IsGuest());
  EXPECT_EQ(Find(result, 20), nullptr);
  EXPECT_EQ(result.LastUser, 10);

  auto parent = result.UserList[0];
  EXPECT_FALSE(parent->IsGuest());
  EXPECT_EQ(parent->Email(), "Dana@Example.com");
  EXPECT_EQ(parent->Password(), "hash-10");
  EXPECT_EQ(parent->CountryID(), "44");
  EXPECT_EQ(parent->MaxPlayTime(), 25);
  EXPECT_EQ(parent->LocaleText(), "en-GB");
  // The last child goes only to the last user. Parent 30 was not the last user and stays at 0.
  EXPECT_EQ(parent->LastChildID(), 8);
  EXPECT_EQ(result.UserList[1]->LastChildID(), 0);
  ASSERT_EQ(parent->Children().size(), 2u);
  auto noa = parent->GetChild(7);
  ASSERT_NE(noa, nullptr);
  EXPECT_EQ(noa->Name(), "Noa");
  EXPECT_EQ(noa->Gender(), "f");
  EXPECT_EQ(noa->Birthday(), 1400000000);
  EXPECT_EQ(noa->UserID(), 10);
  // A child's old stars are entered as a change, not as a known total: 14 stars give Stars 0 and
  // StarsDelta 14. Child 8 had 0, so there is no difference and nothing to send.
  EXPECT_EQ(noa->Stars(), 0);
  EXPECT_EQ(noa->StarsDelta(), 14);  // sent to the server with the next sync
  EXPECT_TRUE(noa->HasChanges());
  EXPECT_TRUE(noa->UnlockedSurprises().empty());
  EXPECT_FALSE(parent->GetChild(8)->HasChanges());

  auto guest = result.UserList[2];
  EXPECT_EQ(guest->UserID(), User::GuestID);
  auto guestChild = guest->GetChild(Child::GuestChildID);
  ASSERT_NE(guestChild, nullptr);
  EXPECT_EQ(guestChild->Stars(), 33);  // the guest's stars are kept directly
  EXPECT_EQ(guestChild->StarsDelta(), 0);
  // The guest's surprises were stored under user -1 and come in the order of their rows, not
  // sorted.
  EXPECT_EQ(guestChild->UnlockedSurprises(), (std::vector<int>{5, 3}));

  for (const char* table : {"User", "Child", "Settings", "UnlockedSurprises"}) EXPECT_EQ(legacy->Rows(table), 0) << table;

  // The tables are empty now: a second run finds only an empty guest.
  const MigrationResult again = MigrationHandler::GetMigrationResult();
  ASSERT_EQ(again.UserList.size(), 1u);
  EXPECT_TRUE(again.UserList[0]->IsGuest());
  EXPECT_EQ(again.UserList[0]->GetChild(-1)->Stars(), 0);
  EXPECT_TRUE(again.UserList[0]->GetChild(-1)->UnlockedSurprises().empty());
  // With the Settings table emptied, the last user falls back to the guest.
  EXPECT_EQ(again.LastUser, User::GuestID);
}

TEST_F(LegacyMigrationTest, TheLastUserAndLastChildSettings) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    int lastUser;
    int lastChild;
  };
  // LastChild counts only with a known last user, so the unknown e-mail leaves parent 1 at 0
  // although child 4 is his. A number is not compared with the children: " -4 " gives -4 after
  // trimming. Text that is no number, or one too large for int such as 99999999999, gives 0.
  const std::vector<Case> cases = {
      {"no settings", {}, -1, 0},
      {"unknown e-mail", {{"LastUser", "nobody@example.com"}, {"LastChild", "4"}}, -1, 0},
      {"empty e-mail", {{"LastUser", ""}}, -1, 0},
      {"e-mail of a parent without children", {{"LastUser", "empty@example.com"}}, -1, 0},
      {"last child not a number", {{"LastUser", "a@example.com"}, {"LastChild", "four"}}, 1, 0},
      {"last child with spaces and sign", {{"LastUser", "A@EXAMPLE.COM"}, {"LastChild", " -4 "}}, 1, -4},
      {"last child beyond int", {{"LastUser", "a@example.com"}, {"LastChild", "99999999999"}}, 1, 0},
      {"last user without last child", {{"LastUser", "a@example.com"}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows of the last case would change the outcome of this one, so each round starts with a new
    // file.
    engine::Files::Delete(DbPath());
    {
      auto legacy = MakeLegacy();
      legacy->AddUser(1, "a@example.com");
      legacy->AddChild(4, 1, "Kim");
      legacy->AddUser(2, "empty@example.com");
      for (auto& [k, v] : c.settings) legacy->AddSetting(k, v);
    }
    // The manager is kept from one round to the next and would still hold the file deleted above,
    // so it is pointed at the new one by hand. The writing connection has been closed by then.
    DBManager::Instance()->SQLManager->Open(DbPath());
    const MigrationResult result = MigrationHandler::GetMigrationResult();
    EXPECT_EQ(result.LastUser, c.lastUser);
    auto parent = Find(result, 1);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->LastChildID(), c.lastChild);
    EXPECT_EQ(Find(result, 2), nullptr);
  }
}

TEST_F(LegacyMigrationTest, WithoutADatabaseFileOnlyTheEmptyGuestComesAndNoFileIsMade) {
  const MigrationResult result = MigrationHandler::GetMigrationResult();
  ASSERT_EQ(result.UserList.size(), 1u);
  EXPECT_TRUE(result.UserList[0]->IsGuest());
  EXPECT_EQ(result.UserList[0]->GetChild(-1)->Stars(), 0);
  EXPECT_EQ(result.LastUser, -1);
  // Opening a path with SQLite normally makes the file, so the migration has to notice that it is
  // missing before opening it.
  EXPECT_FALSE(engine::Files::Exists(DbPath()));
  // A fresh installation is no fault, and the guest is not an account taken from the old database.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning), 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "account(s) taken"), 0);
}

TEST_F(LegacyMigrationTest, TheOldTablesAreEmptiedOnlyOnceTheMigratedAccountsAreSaved) {
  auto legacy = MakeLegacy();
  legacy->AddUser(10, "a@example.com");
  legacy->AddChild(7, 10, "Noa");
  // The record cannot be written: a folder stands where its file goes.
  UserPersistentData blocked = UserPersistentData::Load("UserData");
  const std::string record = engine::Files::Combine(DataDir(), "UserData.vta");
  engine::Files::CreateDirectories(record);
  // A file inside keeps the folder from being empty, so it cannot simply be removed or replaced by
  // the record.
  engine::Files::WriteText(record + "/keep", "x");
  EXPECT_ANY_THROW(blocked.Initialize());
  // The rows are the only copy of the accounts at this point. If they were deleted before the
  // record is written, a failed save would lose them.
  EXPECT_EQ(legacy->Rows("User"), 1);
  EXPECT_EQ(legacy->Rows("Child"), 1);

  engine::Files::DeleteTree(record);
  // A new object is loaded for the second try, so nothing from the failed one is carried along.
  UserPersistentData data = UserPersistentData::Load("UserData");
  data.Initialize();
  EXPECT_EQ(legacy->Rows("User"), 0);
  // Loading once more reads the record back from disk, so the checks do not rely on what
  // Initialize left in memory.
  const UserPersistentData saved = UserPersistentData::Load("UserData");
  EXPECT_TRUE(saved.Migrated());
  ASSERT_TRUE(saved.GetUser(10));
  EXPECT_EQ(saved.GetUser(10)->Email(), "a@example.com");
  // The count is one although Initialize ran twice: the failed try must not report accounts as
  // taken, and the guest is not counted.
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "1 parent account(s) taken"), 1);
}

TEST_F(LegacyMigrationTest, AMissingTableReadsAsNothingAndTheOtherTablesAreStillEmptied) {
  auto legacy = MakeLegacy(/*withSurprises=*/false);
  legacy->AddUser(10, "a@example.com");
  legacy->AddChild(7, 10, "Noa");
  legacy->AddStars(-2, 12);
  const MigrationResult result = MigrationHandler::GetMigrationResult();
  ASSERT_EQ(result.UserList.size(), 2u);
  auto guestChild = result.UserList[1]->GetChild(-1);
  EXPECT_EQ(guestChild->Stars(), 12);
  EXPECT_TRUE(guestChild->UnlockedSurprises().empty());
  // Emptying goes table by table. The missing one must not stop the others or undo their deletion.
  EXPECT_EQ(legacy->Rows("User"), 0);
  EXPECT_EQ(legacy->Rows("Child"), 0);
  EXPECT_EQ(legacy->Rows("Settings"), 0);
}

TEST_F(LegacyMigrationTest, AFileThatIsNoDatabaseReadsAsNothing) {
  // SQLite does not read the header until the first query, so opening such a file can succeed and
  // the error comes later, when the tables are read.
  engine::Files::WriteText(DbPath(), "this is not a database, only some text of the old days");
  const MigrationResult result = MigrationHandler::GetMigrationResult();
  ASSERT_EQ(result.UserList.size(), 1u);
  EXPECT_TRUE(result.UserList[0]->IsGuest());
  // The file is neither overwritten nor deleted; its text must be the same as before.
  EXPECT_EQ(engine::Files::ReadText(DbPath()).value_or(""), "this is not a database, only some text of the old days");
}

TEST_F(LegacyMigrationTest, SettingsMatchByLikeAndKeysAreNeverPartOfTheStatement) {
  auto legacy = MakeLegacy();
  legacy->AddSetting("Avatar_Progress_5", R"({"_CurrentStarCount":4})");
  // The pattern "avatar_progress_7" fits this key: the first "_" matches the X and the second the
  // "-".
  legacy->AddSetting("avatarXprogress-7", R"({"_CurrentStarCount":6})");
  legacy->AddSetting("secret", "s3cr3t");
  DBManager* db = DBManager::Instance();
  ASSERT_NE(db, nullptr);

  auto exact = db->GetSetting("avatar_progress_5");  // ASCII case ignored
  ASSERT_TRUE(exact.has_value());
  EXPECT_EQ(exact->Key, "Avatar_Progress_5");
  EXPECT_EQ(exact->UpdatedDate, 5000000000LL);
  // "_" in the key matches any one character, also the "-" of another key.
  EXPECT_EQ(ChildProgress::Load(7).m_CurrentStarCount, 6);
  // The pattern "avatar_progress_-7" has 18 characters, but the stored key has only 17, so it does
  // not match and the stars default to 0.
  EXPECT_EQ(ChildProgress::Load(-7).m_CurrentStarCount, 0);
  // LIKE compares the whole key, so a longer one does not match the stored "Avatar_Progress_5".
  EXPECT_FALSE(db->GetSetting("avatar_progress_50").has_value());
  // The key is handed over as a value, so quotes and SQL words in it are only compared as text.
  // The three rows counted below show that nothing was deleted.
  EXPECT_FALSE(db->GetSetting("x' OR '1'='1").has_value());
  EXPECT_FALSE(db->GetSetting("'; DELETE FROM Settings; --").has_value());
  EXPECT_EQ(legacy->Rows("Settings"), 3);
  EXPECT_EQ(ChildProgress::Load(5).m_CurrentStarCount, 4);
}

TEST_F(LegacyMigrationTest, UnreadableProgressCountsAsNoStars) {
  struct Case {
    const char* value;
    int stars;
  };
  // "[1,2]" and "17" are valid JSON but no objects, so they count as no stars just like broken
  // text.
  const Case cases[] = {{R"({"_CurrentStarCount":21})", 21}, {"", 0}, {"{broken", 0}, {"[1,2]", 0},
                        {R"({"other":3})", 0}, {"17", 0}};
  for (const Case& c : cases) EXPECT_EQ(ChildProgress::FromJSON(c.value).m_CurrentStarCount, c.stars) << c.value;
  ChildProgress p;
  p.m_CurrentStarCount = 9;
  // A round trip: ToJSON has to write the same member name that FromJSON reads.
  EXPECT_EQ(ChildProgress::FromJSON(p.ToJSON()).m_CurrentStarCount, 9);
  EXPECT_EQ(ChildProgress::Load(3).m_CurrentStarCount, 0);  // no database at all
}

TEST_F(LegacyMigrationTest, StartSetsTheStatementOptionsWithoutErrors) {
  auto legacy = MakeLegacy();
  ASSERT_NE(DBManager::Instance(), nullptr);
  // One frame lets the component start, which is when the options are set; any warning would be
  // logged by then.
  TickFrames(1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "[Database]"), 0);
  EXPECT_EQ(DBManager::Instance()->SQLManager->OpenPath(), DbPath());
}

TEST_F(LegacyMigrationTest, TheShippedDatabaseIsCopiedWhenThereIsNoWorkingCopy) {
  const std::string resources = vta::test::MakeTempDir("vta-res");
  const std::string oldRoot = engine::Resources::Root();
  engine::Files::CreateDirectories(engine::Files::Combine(resources, "Database"));
  {
    // The shipped file has no extension, while the working copy ends in ".bytes". The block closes
    // this connection before the file is copied, so all rows are written.
    LegacyDatabase shipped(engine::Files::Combine(resources, "Database/VTADatabase"));
    shipped.CreateTables();
    shipped.AddUser(3, "shipped@example.com");
    shipped.AddChild(9, 3, "Ida");
  }
  engine::Resources::SetRoot(resources);
  const MigrationResult result = MigrationHandler::GetMigrationResult();
  // The resource root is shared by the process, so it is put back before the folder it points to
  // is deleted.
  engine::Resources::SetRoot(oldRoot);
  EXPECT_TRUE(engine::Files::Exists(DbPath()));
  EXPECT_NE(Find(result, 3), nullptr);
  engine::Files::DeleteTree(resources);
}

TEST_F(LegacyMigrationTest, MovingTheDatabaseToInternalStorage) {
  auto* object = Eng().SceneLoader().GetActiveScene()->CreateObject("db");
  // The manager is added while there is no file, so it stays closed. The move below depends on
  // that, as it is refused once a database is open.
  auto* manager = object->AddComponent<VontrelDatabaseManager>();
  EXPECT_FALSE(manager->IsOpen());  // no file yet
  {
    auto legacy = MakeLegacy();
    legacy->AddUser(1, "a@example.com");
  }
  EXPECT_EQ(manager->OldDatabasePath(), DbPath());
  EXPECT_EQ(manager->NewDatabasePath(), engine::Files::Combine(DataDir(), "InternalAppDb.bytes"));
  // This moves the file rather than copying it: the old path is gone, the new one is open, and the
  // user row is still in it.
  manager->InitializeInInternalStorage();
  EXPECT_FALSE(engine::Files::Exists(DbPath()));
  EXPECT_EQ(manager->OpenPath(), manager->NewDatabasePath());
  int users = 0;
  EXPECT_TRUE(manager->Query("SELECT UserID FROM User", {}, [&](const SqlRow&) { ++users; }));
  EXPECT_EQ(users, 1);
  EXPECT_THROW(manager->InitializeInInternalStorage(), std::logic_error);  // already open: too late
}

TEST(CountryParserTest, ReadsTheCountryListAndOrdersByName) {
  CountryParser parser;
  auto list = parser.Parse(R"({"result":{"countries":[{"id":49,"name":"germany","sms":true},
      {"id":1,"name":"Austria","sms":false},{"id":"x","name":5},7]}})");
  // Four entries give three countries. The bare 7 is no object and is skipped, while the entry
  // with wrong types is kept with its defaults.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].CountryID, 49);
  EXPECT_TRUE(list[0].SMS);
  EXPECT_EQ(list[2].CountryID, 0);  // wrong types keep the defaults
  EXPECT_EQ(list[2].Name, "");
  EXPECT_EQ(parser.Result.size(), 3u);
  EXPECT_FALSE(parser.Json.empty());
  // Parse keeps the order of the JSON, so sorting is up to the caller. The empty name goes first,
  // which puts Austria at 1 and germany at 2.
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list[1].Name, "Austria");
  EXPECT_EQ(list[2].Name, "germany");
  // Text that cannot be parsed and JSON of another shape both give an empty list instead of an
  // exception.
  for (const char* bad : {"", "not json", "[]", R"({"result":{}})", R"({"result":{"countries":{}}})"})
    EXPECT_TRUE(parser.Parse(bad).empty()) << bad;
}

}  // namespace
