/*
 * Reads the old app's tables into row records, turns them into user accounts, ids and settings,
 * and can empty the tables afterwards. A read first asks HasDatabase, then runs its query through
 * the database manager component. The row callback fills a record by column name through a
 * ColumnMap, or takes the first column directly for surprises. GetUsers builds on the two row
 * readers and adds star counts from ChildProgress. SQLManager must be set, as the template does,
 * before a read or Clear can do anything.
 */
#include "services/migration/DBManager.h"

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "services/accounts/ChildProgress.h"
#include "services/accounts/User.h"
#include "services/migration/VontrelDatabaseManager.h"

namespace vta {
namespace {

// Both the registered names and the names SQLite reports pass through here, so the two sides of
// the lookup agree. Only the bytes A to Z change: "UserID" becomes "userid", and the bytes of
// multi-byte characters stay as they are.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Fills the properties of a row record from the selected columns; column names match property names
// without regard to case, and columns without a property are skipped.
template <class Row>
class ColumnMap {
 public:
  using Setter = std::function<void(Row&, const SqlRow&, int)>;

  ColumnMap& Int(const std::string& name, int Row::*member) {
    // The setter captures only the pointer to member, not a record, so one map can fill any number
    // of rows. Registering a name again, even in another case, replaces the earlier setter.
    m_setters[AsciiLower(name)] = [member](Row& row, const SqlRow& r, int c) { row.*member = r.GetInt(c); };
    return *this;
  }
  ColumnMap& Int64(const std::string& name, int64_t Row::*member) {
    m_setters[AsciiLower(name)] = [member](Row& row, const SqlRow& r, int c) { row.*member = r.GetInt64(c); };
    return *this;
  }
  ColumnMap& Text(const std::string& name, std::string Row::*member) {
    m_setters[AsciiLower(name)] = [member](Row& row, const SqlRow& r, int c) { row.*member = r.GetText(c); };
    return *this;
  }

  Row Read(const SqlRow& r) const {
    Row row;
    for (int c = 0; c < r.ColumnCount(); ++c) {
      // GET_USERS selects "Gender" while the property is registered as "gender"; lower-casing
      // makes them meet here. A property whose column is not selected keeps the value it was
      // constructed with.
      auto it = m_setters.find(AsciiLower(r.ColumnName(c)));
      if (it != m_setters.end()) it->second(row, r, c);
    }
    return row;
  }

 private:
  std::map<std::string, Setter> m_setters;
};

const ColumnMap<UserTable>& UserColumns() {
  // Built on the first call and shared afterwards. The chain returns a reference to the temporary
  // map, which is copied into the static before the temporary ends; making `map` a reference
  // instead would leave it dangling.
  static const ColumnMap<UserTable> map = ColumnMap<UserTable>()
                                               .Int("UserID", &UserTable::UserID)
                                               .Text("firstname", &UserTable::firstname)
                                               .Text("lastname", &UserTable::lastname)
                                               .Int("date_of_birth", &UserTable::date_of_birth)
                                               .Text("email", &UserTable::email)
                                               .Text("Password", &UserTable::Password)
                                               .Text("gender", &UserTable::gender)
                                               .Text("pincode", &UserTable::pincode)
                                               .Int("countryID", &UserTable::countryID)
                                               .Text("CountryCode", &UserTable::CountryCode)
                                               .Text("Token", &UserTable::Token)
                                               .Text("locale", &UserTable::locale)
                                               .Text("AvatarName", &UserTable::AvatarName)
                                               .Text("AvatarImage", &UserTable::AvatarImage)
                                               .Text("AvatarWink", &UserTable::AvatarWink)
                                               .Text("AvatarSleep", &UserTable::AvatarSleep)
                                               .Int("LastChild", &UserTable::LastChild)
                                               .Int("MaxChildTime", &UserTable::MaxChildTime);
  return map;
}

const ColumnMap<ChildTable>& ChildColumns() {
  // GET_CHILD also selects ParentID, which has no entry here and is skipped; the parent is already
  // fixed by the query's bound value.
  static const ColumnMap<ChildTable> map = ColumnMap<ChildTable>()
                                                .Int("ChildID", &ChildTable::ChildID)
                                                .Text("name", &ChildTable::name)
                                                .Int("date_of_birth", &ChildTable::date_of_birth)
                                                .Text("gender", &ChildTable::gender)
                                                .Int("use_generic_settings", &ChildTable::use_generic_settings)
                                                .Text("one_eye_image", &ChildTable::one_eye_image)
                                                .Text("eye_closed_image", &ChildTable::eye_closed_image)
                                                .Text("image", &ChildTable::image);
  return map;
}

const ColumnMap<Setting>& SettingColumns() {
  static const ColumnMap<Setting> map = ColumnMap<Setting>()
                                             .Text("Key", &Setting::Key)
                                             .Text("Value", &Setting::Value)
                                             .Int64("UpdatedDate", &Setting::UpdatedDate);
  return map;
}

// A value written into a statement text as an SQL string literal (pragmas take no bound values).
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // Doubling a quote keeps it inside the literal: a'b becomes 'a''b'. Left single, it would end
    // the literal early.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

}  // namespace

void DBManager::RegisterTemplate(engine::TemplateRegistry& templates) {
  templates.Register(std::string(Template.Name), [](engine::SceneObject& root) {
    auto* database = root.AddComponent<VontrelDatabaseManager>();
    root.AddComponent<DBManager>()->SQLManager = database;
  });
}

VontrelDatabaseManager* DBManager::Manager() const {
  if (VontrelDatabaseManager* manager = SQLManager.Get()) return manager;
  engine::Log::Warning("[DBManager] No database manager");
  return nullptr;
}

bool DBManager::HasDatabase() const {
  VontrelDatabaseManager* manager = SQLManager.Get();
  return manager && manager->IsOpen();
}

void DBManager::Start() {
  VontrelDatabaseManager* db = Manager();
  if (!db || !db->IsOpen()) return;
  db->Execute("PRAGMA synchronous=OFF");
  db->Execute("PRAGMA temp_store_directory=" + Quoted(engine::Application::PersistentDataPath()));
}

std::vector<UserTable> DBManager::ReadUserRows() const {
  std::vector<UserTable> rows;
  // Leaving here keeps a fresh installation quiet, because Query logs a warning for a statement
  // run without an open database.
  if (!HasDatabase()) return rows;
  if (VontrelDatabaseManager* db = Manager())
    db->Query(GET_USERS, {}, [&](const SqlRow& r) { rows.push_back(UserColumns().Read(r)); });
  return rows;
}

std::vector<ChildTable> DBManager::ReadChildRows(int parentID) const {
  std::vector<ChildTable> rows;
  if (!HasDatabase()) return rows;
  if (VontrelDatabaseManager* db = Manager())
    db->Query(GET_CHILD, {static_cast<int64_t>(parentID)},
              [&](const SqlRow& r) { rows.push_back(ChildColumns().Read(r)); });
  return rows;
}

std::vector<std::shared_ptr<User>> DBManager::GetUsers() const {
  std::vector<std::shared_ptr<User>> users;
  // ReadUserRows returns a finished vector, so the user query is over before the first child query
  // starts. One child query runs per parent row, and the star counts come from ChildProgress by
  // child id, not from these tables.
  for (const UserTable& row : ReadUserRows()) {
    auto user = User::CreateUserFromDB(&row, ReadChildRows(row.UserID),
                                       [](int childID) { return ChildProgress::Load(childID).m_CurrentStarCount; });
    if (user) users.push_back(std::move(user));
  }
  return users;
}

std::vector<int> DBManager::GetSurprises(int userID) const {
  std::vector<int> ids;
  if (!HasDatabase()) return ids;
  if (VontrelDatabaseManager* db = Manager())
    db->Query(GET_SURPRISES, {static_cast<int64_t>(userID)}, [&](const SqlRow& r) { ids.push_back(r.GetInt(0)); });
  return ids;
}

std::optional<Setting> DBManager::GetSetting(const std::string& key) const {
  std::optional<Setting> found;
  if (!HasDatabase()) return found;
  if (VontrelDatabaseManager* db = Manager())
    db->Query(GET_SETTING, {key}, [&](const SqlRow& r) {
      // LIKE can match several rows; the first one is kept and the rest are stepped over.
      if (!found) found = SettingColumns().Read(r);
    });
  return found;
}

bool DBManager::Clear() const {
  VontrelDatabaseManager* db = Manager();
  if (!db || !db->IsOpen()) return false;
  // If no transaction could be started, the deletions still run, each committed on its own by
  // SQLite, and the commit below is skipped.
  const bool inTransaction = db->BeginTransaction();
  bool all = true;
  // Execute stands before `&& all` so that one failed deletion does not short-circuit the ones
  // after it.
  for (const char* statement : {DELETE_USER, DELETE_CHILD, DELETE_SETTING, DELETE_SURPRISE})
    all = db->Execute(statement) && all;
  // A failed commit rolls the deletions back, leaving the old rows for a later run. A failed
  // deletion does not prevent the commit; `all` carries that failure to the caller.
  if (inTransaction && !db->Commit()) {
    db->Rollback();
    return false;
  }
  return all;
}

}  // namespace vta
