#pragma once
// The user store's saved record "UserData": every account known on the device with its children, the
// account in use, the pending registration, the app-rater and onboarding flags, the start counter and the
// mark of the one-time migration from the old database. Rewritten whole on every save.

#include <memory>
#include <vector>

#include "framework/App/VTToolTipType.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "services/SvRequests.h"
#include "services/accounts/RegisterInfo.h"
#include "services/accounts/User.h"

namespace vta {

class UserPersistentData : public PersistentDataHelper<UserPersistentData> {
 public:
  // The AR safety warning was accepted.
  bool AcceptedARWarning = false;

  // Once per app start: the migration when it has not run, then the account to use (the last one, else
  // the guest, else a new guest) is made active; the start counter rises by one; saved (in the background
  // when the migration ran at an earlier start; a failure of that write is logged, of any other thrown).
  void Initialize();
  // Adds the account when absent, makes it current with its last (else first) child, refreshes its
  // location from the device, and saves.
  void SetActiveUser(std::shared_ptr<User> user);
  // Selects the current account's child of that id, when it has one, and saves.
  void SetActiveChild(const std::shared_ptr<Child>& child);
  std::shared_ptr<User> GetUser(int id) const;
  // Adds the account when no account of its id is there.
  void AddUser(const std::shared_ptr<User>& user);
  // The guest's progress (its first child as last stored) for a newly registered account; Username and
  // Password are left empty.
  SvGuestOverride GetGuestOverride() const;
  // Puts a new guest child in place of the guest's first child as last stored, and saves.
  void ResetGuest();
  void SetRegisterInfo(const vta::RegisterInfo& info) { m_RegisterInfo = info; }
  void ToggleApprater(bool canShow) { m_AppRaterCanShow = canShow; }
  // Records the tip when it is not recorded yet.
  void RegisterToolTip(VTToolTipType type);
  bool IsToolTipUsed(VTToolTipType type) const;
  // All four tips are recorded.
  bool AllTooltipsShown() const { return m_ProcessedTooltips.size() > 3; }

  const UserDictionary& UserList() const { return m_UserList; }
  const vta::RegisterInfo& RegisterInfo() const { return m_RegisterInfo; }
  int SessionCount() const { return m_SessionCount; }
  bool AppRaterCanShow() const { return m_AppRaterCanShow; }
  int LastUserID() const { return m_LastUserID; }
  bool Migrated() const { return m_Migrated; }

  template <class V>
  void Fields(V& v) {
    v("AcceptedARWarning", AcceptedARWarning);
    v("_UserList", m_UserList);
    v("_LastUserID", m_LastUserID);
    v("_AppRaterCanShow", m_AppRaterCanShow);
    v("_SessionCount", m_SessionCount);
    v("_RegisterInfo", m_RegisterInfo);
    v("_Migrated", m_Migrated);
    v("_ProcessedTooltips", m_ProcessedTooltips);
  }

 private:
  // Picks the account this start opens with and counts the session (Initialize saves after it).
  void BeginSession();
  // SetActiveUser without its save.
  void Activate(std::shared_ptr<User> user);
  UserDictionary m_UserList;
  int m_LastUserID = User::GuestID;
  bool m_AppRaterCanShow = true;
  int m_SessionCount = 0;
  vta::RegisterInfo m_RegisterInfo;
  bool m_Migrated = false;
  std::vector<VTToolTipType> m_ProcessedTooltips;
};

}  // namespace vta
