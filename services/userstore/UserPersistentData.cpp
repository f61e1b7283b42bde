#include "services/userstore/UserPersistentData.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "services/migration/MigrationHandler.h"

namespace vta {
namespace {

// The first child of an account as last stored, or its first child by id when the lists are not filled.
std::shared_ptr<Child> FirstStoredChild(const User& user) {
  const auto& values = user.Children().Values();
  if (!values.empty() && values.front()) return values.front();
  return user.GetFirstChild();
}

}  // namespace

void UserPersistentData::Initialize() {
  // The start's own changes (the active account, the session count) go into the migration's save when
  // there is one, so a start writes the record once.
  bool begun = false, saved = false;
  const bool migratedBefore = m_Migrated;
  auto begin = [this, &begun] {
    if (begun) return;
    begun = true;
    BeginSession();
  };
  if (!m_Migrated) {
    try {
      // The migrated accounts are saved before the old database is emptied: a failing save (or a kill)
      // leaves the old accounts where they were for the next start.
      MigrationHandler::GetMigrationResult([this, &begin, &saved](const MigrationResult& result) {
        for (const auto& user : result.UserList) {
          if (user) m_UserList.Add({user->UserID(), user});
        }
        m_LastUserID = result.LastUser;
        m_Migrated = true;
        begin();
        try {
          Save();
        } catch (...) {
          m_Migrated = false;
          throw;
        }
        saved = true;
      });
    } catch (const std::exception& e) {
      // The old database stays as it is and the migration is tried again at the next start.
      engine::Log::Error(std::string("[UserPersistentData] The migration of the old database failed: ") + e.what());
    }
  }
  begin();
  if (saved) return;
  // An ordinary start's save is flushed off the frame: it holds up nothing on the way to the first screen,
  // and whatever reads or saves the record next waits for it. A start whose migration could not be saved
  // tries again at once, and a failure reaches the caller.
  if (migratedBefore) {
    SaveInBackground();
  } else {
    Save();
  }
}

void UserPersistentData::BeginSession() {
  // Secrets whose key is lost are absent: a pending registration can no longer be finished, and a parent
  // whose credential is gone must sign in again.
  if (!m_RegisterInfo.Email.empty() && m_RegisterInfo.KeyPairLost()) {
    engine::Log::Warning("[UserPersistentData] The pending registration's key pair cannot be read; the "
                         "registration is dropped");
    m_RegisterInfo = vta::RegisterInfo{};
  }
  std::shared_ptr<User> account = GetUser(m_LastUserID);
  if (account && !account->IsGuest() && account->PasswordLost()) {
    engine::Log::Warning("[UserPersistentData] The sign-in of " + account->ToString() +
                         " cannot be read; the parent has to sign in again");
    account = nullptr;
  }
  if (!account) account = GetUser(User::GuestID);
  if (!account) account = User::CreateGuest();
  Activate(account);
  ++m_SessionCount;
}

void UserPersistentData::SetActiveUser(std::shared_ptr<User> user) {
  if (!user) return;
  Activate(std::move(user));
  Save();
}

void UserPersistentData::Activate(std::shared_ptr<User> user) {
  const int id = user->UserID();
  if (m_UserList.find(id) == m_UserList.end()) m_UserList.Add({id, user});
  User::SetCurrent(user);
  m_LastUserID = id;
  std::shared_ptr<Child> child = user->GetChild(user->LastChildID());
  if (!child) child = user->GetFirstChild();
  if (child) {
    user->SelectChild(child);
  } else {
    // An account without children has no current child (never the previous account's).
    Child::SetCurrent(nullptr);
  }
  if (user->IsGuest()) {
    user->RefreshGuestLocation();
  } else {
    user->RefreshLocation();
  }
}

void UserPersistentData::SetActiveChild(const std::shared_ptr<Child>& child) {
  auto user = User::Current();
  if (!user || !child) return;
  auto own = user->GetChild(child->ChildID());
  if (!own) return;
  user->SelectChild(own);
  Save();
}

std::shared_ptr<User> UserPersistentData::GetUser(int id) const {
  auto it = m_UserList.find(id);
  return it == m_UserList.end() ? nullptr : it->second;
}

void UserPersistentData::AddUser(const std::shared_ptr<User>& user) {
  if (!user || m_UserList.find(user->UserID()) != m_UserList.end()) return;
  m_UserList.Add({user->UserID(), user});
}

SvGuestOverride UserPersistentData::GetGuestOverride() const {
  std::shared_ptr<User> guest = GetUser(User::GuestID);
  if (!guest) guest = User::CreateGuest();
  SvGuestOverride result;
  if (std::shared_ptr<Child> child = FirstStoredChild(*guest)) {
    result.Stars = child->Stars();
    result.GameData = child->GetGameData();
    result.SurpriseList = child->UnlockedSurprises();
    result.AvatarID = child->AvatarID();
    result.UnlockedAvatars = child->PersistedData().UnlockedAvatars;
  }
  return result;
}

void UserPersistentData::ResetGuest() {
  std::shared_ptr<User> guest = GetUser(User::GuestID);
  if (!guest) return;
  ChildDictionary& children = guest->MutableChildren();
  const int key = !children.Keys().empty() ? children.Keys().front()
                  : guest->GetFirstChild()          ? guest->GetFirstChild()->ChildID()
                                                    : Child::GuestChildID;
  std::shared_ptr<Child> fresh = Child::CreateGuest();
  children.Add({key, fresh});
  if (User::Current() == guest && guest->LastChildID() == key) guest->SelectChild(fresh);
  Save();
}

void UserPersistentData::RegisterToolTip(VTToolTipType type) {
  if (!IsToolTipUsed(type)) m_ProcessedTooltips.push_back(type);
}

bool UserPersistentData::IsToolTipUsed(VTToolTipType type) const {
  return std::find(m_ProcessedTooltips.begin(), m_ProcessedTooltips.end(), type) != m_ProcessedTooltips.end();
}

}  // namespace vta
