#pragma once
// Reads the previous app generation's local database for the migration: the parent accounts with their
// children, the settings and the guest's unlocked surprises, and empties it afterwards. A component
// singleton built from "Templates/DBManager", whose object also holds the database manager component.
//
// Every value reaches SQLite as a bound parameter. A database that cannot be opened, a missing table or a
// failing statement reads as nothing (no users, no setting, no surprises).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "services/accounts/UserTable.h"

namespace engine {
class TemplateRegistry;
}

namespace vta {

class User;
class VontrelDatabaseManager;

class DBManager : public ComponentSingleton<DBManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/DBManager"};

  static constexpr const char* GET_USERS =
      "SELECT UserID, firstname, lastname, date_of_birth, email, Password, Gender, pincode, countryID, "
      "CountryCode, Token, locale, AvatarName, AvatarImage, AvatarWink, AvatarSleep, MaxChildTime FROM User";
  static constexpr const char* GET_CHILD =
      "SELECT ChildID, ParentID, name, date_of_birth, gender, use_generic_settings, one_eye_image, "
      "eye_closed_image, image FROM Child WHERE ParentID = ?";
  static constexpr const char* GET_SETTING = "SELECT Key, Value, UpdatedDate FROM Settings WHERE Key like ?";
  static constexpr const char* GET_SURPRISES = "SELECT SurpriseID FROM UnlockedSurprises WHERE UserID = ?";
  static constexpr const char* DELETE_USER = "DELETE FROM User";
  static constexpr const char* DELETE_CHILD = "DELETE FROM Child";
  static constexpr const char* DELETE_SETTING = "DELETE FROM Settings";
  static constexpr const char* DELETE_SURPRISE = "DELETE FROM UnlockedSurprises";

  // The database manager on the same object (set in the template).
  engine::Ref<VontrelDatabaseManager> SQLManager;

  static void RegisterTemplate(engine::TemplateRegistry& templates);

  // Statement settings of the old database: no syncing, temporary files in the persistent-data folder.
  void Start() override;

  // The parent accounts in row order, each with its children (users without children included).
  std::vector<std::shared_ptr<User>> GetUsers() const;
  // The unlocked surprise ids of an account, in row order.
  std::vector<int> GetSurprises(int userID) const;
  // The first setting whose key matches `key` by the database's LIKE ("_" matches any one character,
  // ASCII letters in either case); nullopt when there is none.
  std::optional<Setting> GetSetting(const std::string& key) const;
  // Deletes every row of the four tables in one transaction; false when any deletion failed (the others
  // are kept deleted).
  bool Clear() const;

  // Whether an old database is open at all (a fresh installation has none: every read yields nothing).
  bool HasDatabase() const;

  // The rows as read, for the mapping.
  std::vector<UserTable> ReadUserRows() const;
  std::vector<ChildTable> ReadChildRows(int parentID) const;

 private:
  VontrelDatabaseManager* Manager() const;
};

}  // namespace vta
