/*
 * Keeps one child's profile in step with the server while the user store changes it locally.
 * Mutators check their caller, change the values and in most cases set m_HasChanges; star changes
 * also add up in m_StarsDelta. For a sync, SyncState is taken when the request is built and again
 * just before Update overwrites the profile with the answer, and KeepUnsentChanges then puts back
 * what changed between the two. The child in use sits in a slot of the engine state, apart from
 * the children themselves.
 */
#include "services/accounts/Child.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/util/TextCase.h"
#include "engine/core/Time.h"
#include "engine/io/Base64.h"
#include "services/accounts/LocalClock.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/UserTable.h"

namespace vta {
namespace {

// The instance in use; dropped when an engine shuts down, so each run (and test) starts without one.
struct CurrentOne {
  // Null until a child is set. Ownership is shared, so code still holding the previous child keeps
  // it alive after a switch.
  std::shared_ptr<Child> current;
};

std::shared_ptr<Child>& CurrentSlot() { return engine::EngineState<CurrentOne>().current; }

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

using engine::TextCase::EqualsIgnoreCase;

// Accepts 0 to 5. Both Total (6) and the -1 of a migrated guest fail.
bool IsValidAvatar(int id) { return id >= 0 && id < static_cast<int>(AvatarModelType::Total); }

// The civil date of a day count since 1970-01-01.
std::chrono::year_month_day DateOfDays(int64_t days) {
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}};
}

// Rounds down where C++ division rounds toward zero: for -1 / 86400 the quotient is 0 with
// remainder -1, the signs differ, and the result is -1, the day before 1970-01-01.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// ---- ChildPersistedData ----

std::string ChildPersistedData::ToGameData() const { return engine::Base64::Encode(engine::JsonUtility::ToJson(*this)); }

// Decodes, parses, then reads the fields into a fresh record. Each failure gives nullopt, so the
// caller never receives a half-filled record and can keep the one it has.
std::optional<ChildPersistedData> ChildPersistedData::FromGameData(const std::string& gameData) {
  auto json = engine::Base64::DecodeToString(gameData);
  if (!json) return std::nullopt;
  auto node = engine::JsonNode::TryParse(*json);
  if (!node || !node->IsObject()) return std::nullopt;
  ChildPersistedData data;
  try {
    engine::json::Read(*node, data);
  } catch (const std::exception&) {
    return std::nullopt;  // for example "keys" and "values" of different lengths
  }
  return data;
}

// ---- Child: construction ----

std::shared_ptr<Child> Child::Current() { return CurrentSlot(); }

// Stores the child as it is; only SetCurrentChild checks the avatar id.
void Child::SetCurrent(std::shared_ptr<Child> child) { CurrentSlot() = std::move(child); }

// The avatar is repaired before the child goes into the slot, so Current() does not hand out this
// child with an id that has no model. Null is accepted and leaves no current child.
void Child::SetCurrentChild(std::shared_ptr<Child> child) {
  if (child && !IsValidAvatar(child->m_AvatarID)) {
    child->m_AvatarID = static_cast<int>(AvatarModelType::Scuba);
    child->m_HasChanges = true;
  }
  CurrentSlot() = std::move(child);
}

Child::Child() = default;

// The account id comes from the caller because Update does not set it.
Child::Child(const SvChild& svChild, int userId) : m_UserID(userId) { Update(svChild); }

std::shared_ptr<Child> Child::CreateGuest() {
  auto child = std::make_shared<Child>();
  child->m_ChildID = GuestChildID;
  child->m_UserID = GuestChildID;
  child->m_AvatarID = static_cast<int>(AvatarModelType::Scuba);
  return child;
}

std::shared_ptr<Child> Child::CreateGuestForMigration(int stars, std::vector<int> unlocked) {
  auto child = std::make_shared<Child>();
  child->m_ChildID = GuestChildID;
  child->m_UserID = GuestChildID;
  child->m_Stars = stars;
  // Deliberately outside the avatar range: SetCurrentChild later turns it into Scuba and marks the
  // change.
  child->m_AvatarID = -1;
  child->m_UnlockedSurprises = std::move(unlocked);
  return child;
}

std::shared_ptr<Child> Child::CreateChildFromDB(const ChildTable* row, int userID, int oldStars) {
  if (row == nullptr) return nullptr;
  auto child = std::make_shared<Child>();
  child->m_ChildID = row->ChildID;
  child->m_Name = row->name;
  child->m_Gender = row->gender;
  child->m_Birthday = row->date_of_birth;
  child->m_UserID = userID;
  child->m_AvatarID = static_cast<int>(AvatarModelType::Scuba);
  child->m_GameDataTimestamp = 0;
  // With oldStars 12 the child starts at m_Stars 0 and m_StarsDelta 12, marked as changed. Zero or
  // a negative count leaves nothing pending.
  if (oldStars > 0) {
    child->m_StarsDelta = oldStars;
    child->m_HasChanges = true;
  }
  return child;
}

std::shared_ptr<Child> Child::CreateDummy(int id, const std::string& /*name*/, const std::string& gender,
                                          int birthday, int userID) {
  auto child = std::make_shared<Child>();
  child->m_ChildID = id;
  child->m_Gender = gender;
  child->m_Birthday = birthday;
  child->m_UserID = userID;
  child->m_AvatarID = static_cast<int>(AvatarModelType::Scuba);
  return child;
}

// Replaces the star total without adding the pending delta, so stars earned during a sync need
// KeepUnsentChanges afterwards. The user id, QR history and daily-surprise record stay untouched.
void Child::Update(const SvChild& svChild) {
  m_ChildID = svChild.ChildID;
  m_AvatarID = svChild.AvatarID;
  m_Birthday = svChild.Birthday;
  m_Gender = svChild.Gender;
  m_Stars = svChild.Stars;
  m_Name = svChild.Name;

  // A pending delta keeps the flag set; ClearDelta or KeepUnsentChanges settles it.
  if (m_StarsDelta == 0) m_HasChanges = false;
  m_GameDataTimestamp = 0;

  if (!svChild.GameData.empty()) {
    if (auto data = ChildPersistedData::FromGameData(svChild.GameData)) {
      m_PersistedData = std::move(*data);
    } else {
      // Keep the game data we have rather than lose it to an unreadable answer.
      engine::Log::Error("[Child] The server's game data of child " + std::to_string(m_ChildID) +
                         " is unreadable; the local game data is kept");
    }
  }

  // The four parts always exist as values; an answer may only have left null surprise entries.
  for (auto& [id, data] : m_PersistedData.ChildSurprisesData) {
    if (!data) data = std::make_shared<ChildSurpriseData>();
  }

  // An empty list counts as "not given" and leaves the owned items alone. This must follow the
  // game data step, which replaces the whole record including its avatars; the explicit avatar
  // list wins over the one inside the game data.
  if (!svChild.UnlockedSurprises.empty()) m_UnlockedSurprises = svChild.UnlockedSurprises;
  if (!svChild.UnlockedAvatars.empty()) m_PersistedData.UnlockedAvatars = svChild.UnlockedAvatars;

  // An id of 6 or more becomes Pilot. A negative id passes here and is replaced by Scuba in
  // SetCurrentChild.
  if (m_AvatarID >= static_cast<int>(AvatarModelType::Total)) m_AvatarID = static_cast<int>(AvatarModelType::Pilot);

  auto& surprises = m_PersistedData.ChildSurprisesData;
  // Gives owned surprises a state to work with: with ids 3, 7 and 9 unlocked and a state only for
  // 3, entries for 7 and 9 are added, visible and with 0 stars. Existing states are not
  // overwritten.
  if (m_UnlockedSurprises.size() > surprises.size()) {
    for (int id : m_UnlockedSurprises) {
      if (surprises.find(id) != surprises.end()) continue;
      auto data = std::make_shared<ChildSurpriseData>();
      data->IsVisible = true;
      surprises[id] = std::move(data);
    }
  }
}

// ---- Child: readers ----

int Child::Age() const {
  if (m_Birthday < 0) return -1;
  using namespace std::chrono;
  // Local ticks since 1970 divided by the ticks of a day give the local day number; the birthday
  // below is in seconds, hence 86400.
  const int64_t localDays = FloorDiv(LocalClock::NowTicks() - LocalClock::UnixEpochTicks, LocalClock::TicksPerDay);
  const year_month_day today = DateOfDays(localDays);
  const year_month_day birth = DateOfDays(FloorDiv(m_Birthday, 86400));

  int age = static_cast<int>(today.year()) - static_cast<int>(birth.year());
  // Today moved back by `age` years; 29 February becomes 28 February in a common year.
  year_month_day movedBack = (today.year() - years{age}) / today.month() / today.day();
  if (!movedBack.ok()) movedBack = movedBack.year() / movedBack.month() / last;
  // The year difference counts a birthday still to come this year, which is taken off here: born
  // 2015-06-01, on 2024-03-10 the difference is 9, the moved date 2015-03-10 lies before the
  // birth, and the age is 8.
  if (sys_days{birth} > sys_days{movedBack}) --age;
  return age;
}

bool Child::SurpriseUnlocked(int id) const { return Contains(m_UnlockedSurprises, id); }

// The result shares the stored object. Writing through it changes the child without the timestamp
// and change flag that SetSurpriseData sets.
std::shared_ptr<ChildSurpriseData> Child::GetSurpriseData(int id) const {
  auto it = m_PersistedData.ChildSurprisesData.find(id);
  return it == m_PersistedData.ChildSurprisesData.end() ? nullptr : it->second;
}

int Child::GetSurpriseStars(int id) const {
  auto data = GetSurpriseData(id);
  return data ? data->Stars : 0;
}

bool Child::AvatarUnlocked(int id) const { return Contains(m_PersistedData.UnlockedAvatars, id); }

// Not const because an empty list is filled with the defaults in the record itself. The change
// flag is left as it was.
const std::vector<int>& Child::GetUnlockedAvatars() {
  if (m_PersistedData.UnlockedAvatars.empty()) m_PersistedData.UnlockedAvatars = ChildPersistedData::DefaultAvatars();
  return m_PersistedData.UnlockedAvatars;
}

// An empty result can mean no entry or an entry stored as empty text.
std::string Child::GetContentData(ContentType contentType, bool isRemoteSync) const {
  if (isRemoteSync) {
    auto it = m_PersistedData.ChildRemoteContentData.find(contentType);
    if (it != m_PersistedData.ChildRemoteContentData.end()) return it->second;
  }
  auto it = m_PersistedData.ChildLocalContentData.find(contentType);
  if (it != m_PersistedData.ChildLocalContentData.end()) return it->second;
  return {};
}

std::string Child::GetGameData() const { return m_PersistedData.ToGameData(); }

// Built on the first call and kept until OnAfterDeserialize resets it, so the child id must be set
// before the first use.
const std::string& Child::GetFileExtension() const {
  if (!m_FileExtension) m_FileExtension = m_ChildID == GuestChildID ? std::string("_Guest") : "_" + std::to_string(m_ChildID);
  return *m_FileExtension;
}

QRCodeState Child::GetQRState(const std::string& code) const {
  auto it = m_UsedQRCodes.find(code);
  if (it == m_UsedQRCodes.end()) return QRCodeState::Valid;
  // At exactly 24 hours the code is Valid again. A clock set back gives a negative difference,
  // which still counts as Used.
  return LocalClock::NowTicks() - it->second < LocalClock::TicksPerDay ? QRCodeState::Used : QRCodeState::Valid;
}

// ---- Child: mutators ----

void Child::Guard(const ChildCaller& caller, const char* operation) {
  if (!caller.IsUserStore()) {
    throw ChildAccessError(std::string("[Child - ") + operation + "] Do not use this, use flux action instead");
  }
}

void Child::AddStars(ChildCaller caller, int amount) {
  Guard(caller, "AddStars");
  m_Stars += amount;
  m_StarsDelta += amount;
  m_HasChanges = true;
}

// Spending lowers the same delta that AddStars raises: 5 earned and 2 spent leave 3 to send. The
// delta can go below zero, the total cannot.
void Child::UseStars(ChildCaller caller, int amount) {
  Guard(caller, "UseStars");
  m_Stars -= amount;
  m_StarsDelta -= amount;
  if (m_Stars < 0) m_Stars = 0;
  m_HasChanges = true;
}

void Child::ClearDelta(ChildCaller caller) {
  Guard(caller, "ClearDelta");
  m_HasChanges = false;
  m_StarsDelta = 0;
}

// Encodes the whole game data record, so two snapshots can be compared as plain text.
ChildSyncState Child::SyncState() const {
  return ChildSyncState{m_StarsDelta, m_AvatarID, m_GameDataTimestamp, GetGameData()};
}

void Child::KeepUnsentChanges(ChildCaller caller, const ChildSyncState& sent, const ChildSyncState& local,
                              const ChildPersistedData& localData) {
  Guard(caller, "KeepUnsentChanges");
  // If 5 stars were sent and the delta has since grown to 8, the answer already covers 5: the
  // remaining 3 are added to the server's total and become the new delta.
  const int unsentStars = local.StarsDelta - sent.StarsDelta;
  m_Stars += unsentStars;
  if (m_Stars < 0) m_Stars = 0;
  m_StarsDelta = unsentStars;
  // The local record replaces the answer's as a whole, with no merging. Update has reset the
  // timestamp to 0, so the local one is restored, or the current time used where none was set, as
  // after UnlockAvatar alone.
  const bool gameDataChanged = local.GameData != sent.GameData;
  if (gameDataChanged) {
    m_PersistedData = localData;
    m_GameDataTimestamp = local.GameDataTimestamp > 0 ? local.GameDataTimestamp : engine::Clock::UnixSeconds();
  }
  // Checked after the game data is restored, so that an avatar unlocked during the sync counts as
  // owned.
  const bool avatarChanged = local.AvatarID != sent.AvatarID && AvatarUnlocked(local.AvatarID);
  if (avatarChanged) m_AvatarID = local.AvatarID;
  m_HasChanges = unsentStars != 0 || gameDataChanged || avatarChanged;
}

void Child::SetAvatar(ChildCaller caller, int id) {
  Guard(caller, "SetAvatar");
  // A locked avatar is ignored silently and marks no change.
  if (!AvatarUnlocked(id)) return;
  m_AvatarID = id;
  m_HasChanges = true;
}

void Child::UnlockAvatar(ChildCaller caller, int id) {
  Guard(caller, "UnlockAvatar");
  if (!AvatarUnlocked(id)) m_PersistedData.UnlockedAvatars.push_back(id);
  m_HasChanges = true;
}

void Child::UnlockSurprise(ChildCaller caller, int id) {
  Guard(caller, "UnlockSurprise");
  if (!SurpriseUnlocked(id)) m_UnlockedSurprises.push_back(id);
}

// Storing a state also makes the surprise owned, without adding its id twice. Null data leaves
// everything as it was.
void Child::SetSurpriseData(ChildCaller caller, int id, std::shared_ptr<ChildSurpriseData> data) {
  Guard(caller, "SetSurpriseData");
  if (!data) return;
  m_PersistedData.ChildSurprisesData[id] = std::move(data);
  if (!SurpriseUnlocked(id)) m_UnlockedSurprises.push_back(id);
  m_GameDataTimestamp = engine::Clock::UnixSeconds();
  m_HasChanges = true;
}

void Child::SetContentData(ChildCaller caller, ContentType contentType, const std::optional<std::string>& data,
                           bool isRemoteSync) {
  Guard(caller, "SetContentData");
  if (!data) return;
  ChildContentData& table = isRemoteSync ? m_PersistedData.ChildRemoteContentData : m_PersistedData.ChildLocalContentData;
  auto it = table.find(contentType);
  // Text that differs only in letter case counts as unchanged, so neither the timestamp nor the
  // flag moves.
  if (it != table.end() && EqualsIgnoreCase(it->second, *data)) return;
  table[contentType] = *data;
  m_GameDataTimestamp = engine::Clock::UnixSeconds();
  m_HasChanges = true;
}

void Child::RegisterDailySurprise(ChildCaller caller, int id) {
  Guard(caller, "RegisterDailySurprise");
  m_LastDailySurpriseID = id;
  // Kept in the binary date form, unlike the plain ticks of RegisterQR; convert with
  // LocalClock::FromBinary before comparing the two.
  m_LastQRDaily = LocalClock::NowBinary();
}

void Child::RegisterQR(ChildCaller caller, const std::string& code) {
  Guard(caller, "RegisterQR");
  // Registering a code again overwrites its time and restarts the 24 hours.
  m_UsedQRCodes[code] = LocalClock::NowTicks();
}

void Child::Debug_ClearSurprises(ChildCaller caller) {
  Guard(caller, "Debug_ClearSurprises");
  m_Stars = 0;
  m_StarsDelta = 0;
  m_UnlockedSurprises.clear();
  // The fresh record owns Scuba and Pilot again; content data goes too, while the QR history and
  // chosen avatar stay.
  m_PersistedData = ChildPersistedData{};
}

}  // namespace vta
