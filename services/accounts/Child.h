#pragma once
// A child profile of an account: stars and the pending star delta, owned surprises and avatars, game data
// per content module and per surprise, the QR history and the daily-surprise record.
//
// Only the user store changes a child. Every mutator takes the calling object first and refuses any caller
// that is not the user store with a ChildAccessError ("[Child - AddStars] Do not use this, use flux action
// instead"), before anything changes. The user store is recognised by the ChildEditor base, which only
// UserStore can derive from (its constructor is private and UserStore its friend); it passes `this`.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/App/ContentType.h"
#include "engine/io/Json.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "services/accounts/AvatarModelType.h"
#include "services/accounts/QRCodeState.h"

namespace vta {

class SvChild;
class UserStore;
class UserStoreTestDouble;
class ChildTable;

// State of one owned surprise.
class ChildSurpriseData {
 public:
  int Stars = 0;
  int Level = 0;
  bool IsVisible = false;
  bool UnlockedAnimation = false;
  // Set by the AR modules after a first unlock, read and cleared by SurpriseLand; never saved.
  bool JustUnlocked = false;

  VTA_FIELDS(Stars, Level, IsVisible, UnlockedAnimation)
};

using ChildContentData = VTDictionary<ContentType, std::string>;
using ChildSurprisesData = VTDictionary<int, std::shared_ptr<ChildSurpriseData>>;
using QRUsedCodes = VTDictionary<std::string, int64_t>;

// A child's game data; its JSON (Base64-encoded) is what travels to and from the server as "GameData".
class ChildPersistedData {
 public:
  // Content type -> game data of modules whose data is synced with the server.
  ChildContentData ChildRemoteContentData;
  // Content type -> game data kept on the device only.
  ChildContentData ChildLocalContentData;
  // Surprise id -> its state.
  ::vta::ChildSurprisesData ChildSurprisesData;
  // Owned avatars; a new record holds Scuba and Pilot.
  std::vector<int> UnlockedAvatars = DefaultAvatars();

  static std::vector<int> DefaultAvatars() {
    return {static_cast<int>(AvatarModelType::Scuba), static_cast<int>(AvatarModelType::Pilot)};
  }

  VTA_FIELDS(ChildRemoteContentData, ChildLocalContentData, ChildSurprisesData, UnlockedAvatars)

  // Base64 of the UTF-8 JSON of the record.
  std::string ToGameData() const;
  // The record read from a "GameData" text; nullopt when the text is not Base64 of a JSON object.
  static std::optional<ChildPersistedData> FromGameData(const std::string& gameData);
};

// Thrown when anything but the user store calls a child mutator (a programming error).
class ChildAccessError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The mark of the user store. Only UserStore (and what derives from it) can be a ChildEditor; the account
// tests define UserStoreTestDouble to stand in for it.
class ChildEditor {
 public:
  virtual ~ChildEditor() = default;
  ChildEditor(const ChildEditor&) = delete;
  ChildEditor& operator=(const ChildEditor&) = delete;

 private:
  friend class UserStore;
  friend class UserStoreTestDouble;
  ChildEditor() = default;
};

// The calling object of a mutator, as any pointer; it is the user store when it is a ChildEditor.
class ChildCaller {
 public:
  ChildCaller(std::nullptr_t) {}  // NOLINT: implicit on purpose
  template <class T>
  ChildCaller(const T* caller) {  // NOLINT: implicit on purpose
    if constexpr (std::is_base_of_v<ChildEditor, T>) {
      m_editor = caller;
    } else if constexpr (std::is_polymorphic_v<T>) {
      m_editor = caller ? dynamic_cast<const ChildEditor*>(caller) : nullptr;
    }
  }
  bool IsUserStore() const { return m_editor != nullptr; }

 private:
  const ChildEditor* m_editor = nullptr;
};

// What a sync carries of a child, taken when the sync is built and again when its answer arrives: what
// changed in between was not sent and must survive the answer.
struct ChildSyncState {
  int StarsDelta = 0;
  int AvatarID = 0;
  int64_t GameDataTimestamp = 0;
  std::string GameData;  // the game data in its sent form
};

class Child {
 public:
  static constexpr int GuestChildID = -1;

  // The child in use.
  static std::shared_ptr<Child> Current();
  static void SetCurrent(std::shared_ptr<Child> child);
  // Makes the child current; an avatar id outside Scuba..Climber becomes Scuba and marks a change.
  static void SetCurrentChild(std::shared_ptr<Child> child);

  // Empty surprise list, a new game-data record (two default avatars), avatar Scuba.
  Child();
  // A child of account `userId` from a server answer (see Update).
  Child(const SvChild& svChild, int userId);

  static std::shared_ptr<Child> CreateGuest();
  static std::shared_ptr<Child> CreateGuestForMigration(int stars, std::vector<int> unlocked);
  // A child from the old database's row; `oldStars` is the child's star count kept by the old app, which
  // becomes the pending delta so that the next sync sends it. Null when the row is missing.
  static std::shared_ptr<Child> CreateChildFromDB(const ChildTable* row, int userID, int oldStars = 0);
  // A child with that id, gender, birthday and user id and avatar Scuba; the name is not stored.
  static std::shared_ptr<Child> CreateDummy(int id, const std::string& name, const std::string& gender,
                                            int birthday, int userID);

  // Applies a server answer for this child.
  void Update(const SvChild& svChild);

  int ChildID() const { return m_ChildID; }
  int Birthday() const { return m_Birthday; }
  const std::string& Name() const { return m_Name; }
  const std::string& Gender() const { return m_Gender; }
  int AvatarID() const { return m_AvatarID; }
  int Stars() const { return m_Stars; }
  int UserID() const { return m_UserID; }
  int StarsDelta() const { return m_StarsDelta; }
  bool HasChanges() const { return m_HasChanges; }
  const std::vector<int>& UnlockedSurprises() const { return m_UnlockedSurprises; }
  int64_t GameDataTimestamp() const { return m_GameDataTimestamp; }
  int64_t LastQRDaily() const { return m_LastQRDaily; }
  int LastDailySurpriseID() const { return m_LastDailySurpriseID; }
  const ChildPersistedData& PersistedData() const { return m_PersistedData; }
  const QRUsedCodes& UsedQRCodes() const { return m_UsedQRCodes; }

  // Whole years since the birthday (local date today, birth date in UTC); -1 when the birthday is unknown.
  int Age() const;

  bool SurpriseUnlocked(int id) const;
  // The surprise's state, or null.
  std::shared_ptr<ChildSurpriseData> GetSurpriseData(int id) const;
  int GetSurpriseStars(int id) const;
  bool AvatarUnlocked(int id) const;
  const std::vector<int>& GetUnlockedAvatars();
  // With isRemoteSync the remote entry when present; otherwise (or when absent) the local one; else "".
  std::string GetContentData(ContentType contentType, bool isRemoteSync) const;
  // Base64 of the UTF-8 JSON of the game data.
  std::string GetGameData() const;
  // "_Guest" for the guest child, else "_" and the id; cached.
  const std::string& GetFileExtension() const;
  // Used when the code was last used less than 24 hours ago (local time), else Valid.
  QRCodeState GetQRState(const std::string& code) const;

  // Mutators: the user store's alone (see the top of this file).
  void AddStars(ChildCaller caller, int amount);
  void UseStars(ChildCaller caller, int amount);
  void ClearDelta(ChildCaller caller);
  ChildSyncState SyncState() const;
  // After a server answer (Update) to a sync built from `sent`: keeps on top of the answer what changed
  // here after `sent` was taken (`local`, taken just before the answer was applied, with `localData` the
  // game data then): the stars earned or spent since stay as the pending delta, and changed game data
  // or avatar stay as they were; whatever is kept is marked for the next sync. Without such changes this
  // is ClearDelta.
  void KeepUnsentChanges(ChildCaller caller, const ChildSyncState& sent, const ChildSyncState& local,
                         const ChildPersistedData& localData);
  void SetAvatar(ChildCaller caller, int id);
  void UnlockAvatar(ChildCaller caller, int id);
  void UnlockSurprise(ChildCaller caller, int id);
  void SetSurpriseData(ChildCaller caller, int id, std::shared_ptr<ChildSurpriseData> data);
  void SetContentData(ChildCaller caller, ContentType contentType, const std::optional<std::string>& data,
                      bool isRemoteSync);
  void RegisterDailySurprise(ChildCaller caller, int id);
  void RegisterQR(ChildCaller caller, const std::string& code);
  void Debug_ClearSurprises(ChildCaller caller);

  template <class V>
  void Fields(V& v) {
    v("_ChildID", m_ChildID);
    v("_Birthday", m_Birthday);
    v("_Name", m_Name);
    v("_Gender", m_Gender);
    v("_AvatarID", m_AvatarID);
    v("_Stars", m_Stars);
    v("_UserID", m_UserID);
    v("_UnlockedSurprises", m_UnlockedSurprises);
    v("_PersistedData", m_PersistedData);
    v("_HasChanges", m_HasChanges);
    v("_StarsDelta", m_StarsDelta);
    v("_GameDataTimestamp", m_GameDataTimestamp);
    v("_UsedQRCodes", m_UsedQRCodes);
    v("_LastQRDaily", m_LastQRDaily);
    v("_LastDailySurpriseID", m_LastDailySurpriseID);
  }
  void OnAfterDeserialize() { m_FileExtension.reset(); }

 private:
  static void Guard(const ChildCaller& caller, const char* operation);

  int m_ChildID = 0;
  int m_Birthday = 0;
  std::string m_Name;
  std::string m_Gender;
  int m_AvatarID = static_cast<int>(AvatarModelType::Scuba);
  int m_Stars = 0;
  int m_UserID = 0;
  std::vector<int> m_UnlockedSurprises;
  ChildPersistedData m_PersistedData;
  bool m_HasChanges = false;
  int m_StarsDelta = 0;
  int64_t m_GameDataTimestamp = 0;
  QRUsedCodes m_UsedQRCodes;
  int64_t m_LastQRDaily = 0;
  int m_LastDailySurpriseID = 0;

  mutable std::optional<std::string> m_FileExtension;
};

}  // namespace vta
