/*
 * Builds accounts from the device's settings, the old database's rows or a server answer, and
 * keeps the one in use in engine state. Both guest makers go through MakeGuest and differ only in
 * the child they pass. UpdateUser later merges newer server answers into an existing account. The
 * country id follows the locale for a guest but belongs to the account for a parent, which is why
 * the setters test m_IsGuest. Around saving and loading, the two serialize hooks move the password
 * between its plain and its sealed field.
 */
#include "services/accounts/User.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/EngineState.h"
#include "appbase/DeviceUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/ProtectedStorage.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/UserTable.h"

namespace vta {
namespace {

// The instance in use; dropped when an engine shuts down, so each run (and test) starts without one.
struct CurrentOne {
  std::shared_ptr<User> current;
};

// Hands out a reference to the slot itself, so SetCurrent can assign through it.
std::shared_ptr<User>& CurrentSlot() { return engine::EngineState<CurrentOne>().current; }

}  // namespace

std::shared_ptr<User> User::Current() { return CurrentSlot(); }

void User::SetCurrent(std::shared_ptr<User> user) {
  CurrentSlot() = std::move(user);
  // The source looks the slot up at each call instead of capturing the user, so it follows later
  // account changes. The pointer it returns points into the current User and is valid only as long
  // as that object lives.
  SetAccountLocaleSource([]() -> const Locale* {
    const std::shared_ptr<User>& current = CurrentSlot();
    return current ? current->GetLocale() : nullptr;
  });
}

std::shared_ptr<User> User::MakeGuest(std::shared_ptr<Child> child) {
  auto user = std::make_shared<User>();
  user->m_IsGuest = true;
  user->m_UserID = GuestID;
  user->m_Locale = Locale(DeviceUtils::GetLanguageCode(), DeviceUtils::GetCountryCode());
  user->m_CountryID = DeviceUtils::GetCountryCode();
  user->m_Children[GuestID] = std::move(child);
  return user;
}

std::shared_ptr<User> User::CreateGuest() { return MakeGuest(Child::CreateGuest()); }

std::shared_ptr<User> User::CreateGuestMigration(int stars, std::vector<int> unlockedSurprises) {
  return MakeGuest(Child::CreateGuestForMigration(stars, std::move(unlockedSurprises)));
}

std::shared_ptr<User> User::CreateUserFromDB(const UserTable* uTable, const std::vector<ChildTable>& cList,
                                             const LegacyStarCount& starsOf) {
  if (uTable == nullptr) return nullptr;
  auto user = std::make_shared<User>();
  user->m_IsGuest = false;
  user->m_UserID = uTable->UserID;
  user->m_CountryID = std::to_string(uTable->countryID);
  user->m_Email = uTable->email;
  user->m_Password = uTable->Password;
  user->m_MaxPlayTime = uTable->MaxChildTime;
  user->m_Locale = Locale(DeviceUtils::GetLanguageCode(), DeviceUtils::GetCountryCode());
  for (const ChildTable& row : cList) {
    // Without a star source the child starts at 0 stars; calling an empty std::function would
    // throw.
    const int stars = starsOf ? starsOf(row.ChildID) : 0;
    user->m_Children[row.ChildID] = Child::CreateChildFromDB(&row, user->m_UserID, stars);
  }
  return user;
}

std::shared_ptr<User> User::CreateUser(const SvUser* svUser) {
  if (svUser == nullptr) return nullptr;
  auto user = std::make_shared<User>();
  // A server answer carries no credential, so the password stays empty until SetPassword is
  // called.
  user->m_IsGuest = false;
  user->m_UserID = svUser->UserID;
  user->m_CountryID = svUser->Country;
  user->m_Email = svUser->LoginInfo;
  user->m_MaxPlayTime = svUser->MaxPlayTime;
  for (const SvChild& svChild : svUser->Children) {
    user->m_Children[svChild.ChildID] = std::make_shared<Child>(svChild, user->m_UserID);
  }
  user->m_Locale = Locale(DeviceUtils::GetLanguageCode(), DeviceUtils::GetCountryCode());
  return user;
}

bool User::UpdateUser(const SvUser& svUser) {
  // An equal stamp counts as old: with 7 stored, answers 6 and 7 are dropped and 8 is applied.
  if (svUser.Timestamp <= m_Timestamp) return false;
  m_Timestamp = svUser.Timestamp;
  m_CountryID = svUser.Country;
  m_MaxPlayTime = svUser.MaxPlayTime;
  for (const SvChild& svChild : svUser.Children) {
    auto it = m_Children.find(svChild.ChildID);
    if (it != m_Children.end() && it->second) {
      // A known child is updated in place, so other holders of the same pointer see the new
      // values. An unknown id, or one with a null entry, gets a new Child.
      it->second->Update(svChild);
    } else {
      m_Children[svChild.ChildID] = std::make_shared<Child>(svChild, svUser.UserID);
    }
  }
  return true;
}

std::string User::CurrentCountryCode() const { return m_IsGuest ? DeviceUtils::GetCountryCode() : m_CountryID; }

std::string User::GetLanguageCode() const { return m_Locale ? m_Locale->LanguageCode() : std::string(); }

std::shared_ptr<Child> User::GetFirstChild() const {
  std::shared_ptr<Child> first;
  int firstKey = std::numeric_limits<int>::max();
  for (const auto& [id, child] : m_Children) {
    if (!child) continue;
    // The smallest id is searched for, so the result does not depend on the dictionary's order.
    // Testing first as well lets a child whose id equals the starting maximum be found.
    if (!first || id < firstKey) {
      first = child;
      firstKey = id;
    }
  }
  return first;
}

std::shared_ptr<Child> User::GetChild(int id) const {
  auto it = m_Children.find(id);
  return it == m_Children.end() ? nullptr : it->second;
}

void User::SelectChild(std::shared_ptr<Child> child) {
  if (!child) {
    engine::Log::Warning("[User] " + ToString() + " has no child to select");
    return;
  }
  // The id must be read before the next line moves the pointer away and leaves child null.
  m_LastChildID = child->ChildID();
  Child::SetCurrentChild(std::move(child));
}

void User::RefreshGuestLocation() {
  m_Locale = Locale(DeviceUtils::GetLanguageCode(), DeviceUtils::GetCountryCode());
  m_CountryID = DeviceUtils::GetCountryCode();
}

void User::RefreshLocation() {
  // A record without a locale takes both language and country from the device, but a country id it
  // already has is kept. With a locale present, only the language follows the device.
  if (!m_Locale) {
    m_Locale = Locale(DeviceUtils::GetLanguageCode(), DeviceUtils::GetCountryCode());
    if (m_CountryID.empty()) m_CountryID = DeviceUtils::GetCountryCode();
    return;
  }
  const std::string language = DeviceUtils::GetLanguageCode();
  if (m_Locale->LanguageCode() != language) m_Locale->SetLanguageCode(language);
}

void User::SetCountryCode(const std::string& code) {
  if (!m_Locale) m_Locale = Locale();
  m_Locale->SetCountryCode(code);
  // For a parent only the locale changes here; m_CountryID stays as the server or the old database
  // gave it.
  if (m_IsGuest) m_CountryID = code;
}

void User::SetLanguageCode(const std::string& code) {
  if (!m_Locale) m_Locale = Locale();
  m_Locale->SetLanguageCode(code);
}

void User::SetLocale(const Locale& locale) {
  m_Locale = locale;
  if (m_IsGuest) m_CountryID = locale.CountryCode();
}

const std::string& User::GetFileExtension() const {
  if (!m_FileExtension) m_FileExtension = m_IsGuest ? std::string("_Guest") : "_" + std::to_string(m_UserID);
  return *m_FileExtension;
}

std::string User::ToString() const { return "[User] " + LocaleText() + " " + std::to_string(m_UserID); }

void User::OnBeforeSerialize() {
  m_StoredPassword = m_Password.empty() ? std::string() : ProtectedStorage::Protect(m_Password);
}

void User::OnAfterDeserialize() {
  // The read may have changed the user id or the guest flag, so a suffix computed earlier, such as
  // _0 before id 42 was loaded, must be computed again.
  m_FileExtension.reset();
  auto plain = ProtectedStorage::Unprotect(m_StoredPassword);
  m_PasswordUnreadable = !plain.has_value();
  m_Password = plain.value_or(std::string());
}

}  // namespace vta
