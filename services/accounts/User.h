#pragma once
// An account on the device: the local guest (user id -1) or a parent signed in at the app server, with
// its children. Saved inside the user store's record "UserData". The login credential is sealed with the
// protected storage in the saved record; a plain value found in an older record is still read.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "services/accounts/Child.h"
#include "appbase/localization/Locale.h"

namespace vta {

class SvUser;
class UserTable;
class ChildTable;
class User;

using ChildDictionary = VTDictionary<int, std::shared_ptr<Child>>;
using UserDictionary = VTDictionary<int, std::shared_ptr<User>>;

class User {
 public:
  static constexpr int GuestID = -1;

  // The account in use.
  static std::shared_ptr<User> Current();
  static void SetCurrent(std::shared_ptr<User> user);
  static void SetCurrentUser(std::shared_ptr<User> user) { SetCurrent(std::move(user)); }

  // The guest: locale and country from the device, one guest child under -1.
  static std::shared_ptr<User> CreateGuest();
  // The same, with the child made for the migration of the old app's guest.
  static std::shared_ptr<User> CreateGuestMigration(int stars, std::vector<int> unlockedSurprises);
  // The old app's star count of a child, by child id (the migration reads it from the old progress files).
  using LegacyStarCount = std::function<int(int childID)>;
  // A parent account from the old database's rows; null when the row is missing.
  static std::shared_ptr<User> CreateUserFromDB(const UserTable* uTable, const std::vector<ChildTable>& cList,
                                                const LegacyStarCount& starsOf = {});
  // A parent account from a server answer; null when there is none.
  static std::shared_ptr<User> CreateUser(const SvUser* svUser);

  // Applies a newer server answer (by "Timestamp"); false when it is not newer and nothing changed.
  bool UpdateUser(const SvUser& svUser);

  int UserID() const { return m_UserID; }
  const std::string& Email() const { return m_Email; }
  const std::string& Password() const { return m_Password; }
  bool IsGuest() const { return m_IsGuest; }
  int MaxPlayTime() const { return m_MaxPlayTime; }
  int Timestamp() const { return m_Timestamp; }
  int LastChildID() const { return m_LastChildID; }
  // The account's locale, or null for an old record without one (RefreshLocation makes one).
  const Locale* GetLocale() const { return m_Locale ? &*m_Locale : nullptr; }
  // The locale text, "" without a locale.
  std::string LocaleText() const { return m_Locale ? m_Locale->ToString() : std::string(); }
  const std::string& CountryID() const { return m_CountryID; }
  const ChildDictionary& Children() const { return m_Children; }
  // The child list for the user store's own edits (ResetGuest).
  ChildDictionary& MutableChildren() { return m_Children; }

  // The device's country code for the guest, else the account's country id.
  std::string CurrentCountryCode() const;
  std::string GetLanguageCode() const;

  // The child with the smallest id, or null for an account without children.
  std::shared_ptr<Child> GetFirstChild() const;
  // The child under an id, or null.
  std::shared_ptr<Child> GetChild(int id) const;
  // Makes the child current and remembers it as the last selected one; a null child changes nothing.
  void SelectChild(std::shared_ptr<Child> child);
  void OverrideLastChildID(int id) { m_LastChildID = id; }

  void RefreshGuestLocation();
  void RefreshLocation();
  void SetCountryCode(const std::string& code);
  void SetLanguageCode(const std::string& code);
  void SetLocale(const Locale& locale);
  void SetPassword(const std::string& hash) {
    m_Password = hash;
    m_PasswordUnreadable = false;
  }

  // The stored credential could not be opened when the record was read: it is absent.
  bool PasswordLost() const { return m_PasswordUnreadable; }

  // "_Guest" for the guest, else "_" and the user id; computed once.
  const std::string& GetFileExtension() const;
  // "[User] <locale> <id>".
  std::string ToString() const;

  template <class V>
  void Fields(V& v) {
    v("_Timestamp", m_Timestamp);
    v("_UserID", m_UserID);
    v("_CountryID", m_CountryID);
    v("_Password", m_StoredPassword);
    v("_Email", m_Email);
    v("_IsGuest", m_IsGuest);
    v("_MaxPlayTime", m_MaxPlayTime);
    v("_Locale", m_Locale);
    v("_Children", m_Children);
    v("_LastChildID", m_LastChildID);
  }
  // Seals the credential for writing, and opens it after reading.
  void OnBeforeSerialize();
  void OnAfterDeserialize();

 private:
  static std::shared_ptr<User> MakeGuest(std::shared_ptr<Child> child);

  int m_Timestamp = 0;
  int m_UserID = 0;
  std::string m_CountryID;
  std::string m_Password;
  std::string m_Email;
  bool m_IsGuest = false;
  int m_MaxPlayTime = 0;
  std::optional<Locale> m_Locale;
  ChildDictionary m_Children;
  int m_LastChildID = 0;

  // The saved form of the credential (sealed), and whether a sealed value could not be opened (its key is
  // lost): the credential is then absent, and the parent has to sign in again.
  std::string m_StoredPassword;
  bool m_PasswordUnreadable = false;

  mutable std::optional<std::string> m_FileExtension;
};

}  // namespace vta
