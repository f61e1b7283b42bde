#pragma once
// The one-time move of the accounts kept in the previous app generation's local database into the user
// store's record. The user store calls GetMigrationResult once, on the first load of "UserData" without its
// migration mark: it adds every user of the result under its user id, takes LastUser as its last user and
// sets the mark, whatever the result held.

#include <functional>
#include <memory>
#include <vector>

#include "services/accounts/User.h"

namespace vta {

class MigrationResult {
 public:
  // The accounts to keep, parents first (in row order), the old guest last; each has at least one child.
  std::vector<std::shared_ptr<User>> UserList;
  // The account to make active: the old last signed-in parent, else the guest.
  int LastUser = User::GuestID;
};

class MigrationHandler {
 public:
  static constexpr const char* LAST_USER_SETTING = "LastUser";
  static constexpr const char* LAST_CHILD_SETTING = "LastChild";
  static constexpr int LegacyGuestChildID = -2;

  // Reads and maps the old database and hands the result to `keep` (which saves the accounts); only once
  // `keep` returned is the old database emptied, so that a second run yields only an empty guest. When
  // `keep` throws, the old database stays as it was and the exception goes on to the caller.
  static MigrationResult GetMigrationResult(const std::function<void(const MigrationResult&)>& keep = {});
  // The old guest: its child's stars from the old progress of child -2, the surprises unlocked under -1.
  static std::shared_ptr<User> GetGuest();
};

}  // namespace vta
