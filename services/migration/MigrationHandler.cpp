/*
 * Turns the old database's accounts into one result: parents with children first, the guest last,
 * plus the account to make active. The order of steps matters: the reads come first, then `keep`
 * saves the result, and only then are the tables emptied. A null `db` stands for no old database
 * and skips the account reads, the last-user lookup and the emptying.
 */
#include "services/migration/MigrationHandler.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "appbase/DeviceUtils.h"
#include "engine/core/Log.h"
#include "engine/util/TextCase.h"
#include "services/accounts/ChildProgress.h"
#include "services/migration/DBManager.h"

namespace vta {
namespace {

// A decimal int as the old app wrote it: optional white space around, an optional sign.
std::optional<int> ParseDecimal(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (begin < end && text[begin] == '+') ++begin;
  if (begin == end) return std::nullopt;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole trimmed text must be the number: " 42 " gives 42, while "42a" stops before the end
  // and a value beyond the int range sets an error, and both of these give nothing.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

bool SameEmail(const std::string& a, const std::string& b) {
  const std::string culture = DeviceUtils::GetLanguageCode();
  return engine::TextCase::ToLower(a, culture) == engine::TextCase::ToLower(b, culture);
}

}  // namespace

std::shared_ptr<User> MigrationHandler::GetGuest() {
  const int stars = ChildProgress::Load(LegacyGuestChildID).m_CurrentStarCount;
  std::vector<int> surprises;
  if (DBManager* db = DBManager::Instance()) surprises = db->GetSurprises(User::GuestID);
  return User::CreateGuestMigration(stars, std::move(surprises));
}

MigrationResult MigrationHandler::GetMigrationResult(const std::function<void(const MigrationResult&)>& keep) {
  MigrationResult result;
  DBManager* db = DBManager::Instance();
  if (db && !db->HasDatabase()) db = nullptr;  // a fresh installation: only the empty guest

  std::vector<std::shared_ptr<User>> all;
  if (db) all = db->GetUsers();
  all.push_back(GetGuest());
  for (auto& user : all)
    if (user && !user->Children().empty()) result.UserList.push_back(user);

  if (db) {
    auto lastUser = db->GetSetting(LAST_USER_SETTING);
    // An empty value is passed over, since it would match an account with an empty address. A last
    // parent without children is not in UserList, so LastUser then stays the guest.
    if (lastUser && !lastUser->Value.empty()) {
      for (auto& user : result.UserList) {
        if (!SameEmail(user->Email(), lastUser->Value)) continue;
        result.LastUser = user->UserID();
        if (auto lastChild = db->GetSetting(LAST_CHILD_SETTING))
          if (auto id = ParseDecimal(lastChild->Value)) user->OverrideLastChildID(*id);
        break;
      }
    }
  }
  if (keep) keep(result);
  if (db) {
    if (!db->Clear()) engine::Log::Warning("[Migration] The old database could not be emptied completely");
    // The empty list is handled apart because 0 - 1 would wrap around to a huge size_t.
    const size_t parents = result.UserList.empty() ? 0 : result.UserList.size() - 1;  // the guest comes last
    engine::Log::Info("[Migration] " + std::to_string(parents) + " parent account(s) taken from the old database");
  }
  return result;
}

}  // namespace vta
