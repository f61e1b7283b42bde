// The interactive login of the service client and the fetch of the account's data that follows it.

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/core/Log.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"
#include "services/SvLogin.h"
#include "services/SvRequests.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/User.h"

namespace vta {
namespace {

// Must stay in lower case, because NameHasTokenHeader lowers the header name before it searches
// for this text.
constexpr const char* kTokenHeaderName = "x-quenmar-token";
constexpr const char* kBannedKey = "PARENTAL_CONTROL_BANNED";

// Finds the token name anywhere in the header name and in any letter case, so a header with a
// prefix matches too. The cast to unsigned char is needed because std::tolower is undefined for
// negative char values.
bool NameHasTokenHeader(const std::string& name) {
  std::string lower(name.size(), '\0');
  for (size_t i = 0; i < name.size(); ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return lower.find(kTokenHeaderName) != std::string::npos;
}

void ShowMessage(const std::string& text) {
  if (auto* box = MessageBox::Instance()) box->ShowMessage(text, {}, {}, 1.3f);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

std::string ServiceManager::BannedMessage(const std::string& body) {
  std::string text;
  if (auto* language = VTLanguageManager::HasInstance() ? VTLanguageManager::Instance() : nullptr) {
    text = language->GetTextValue(kBannedKey);
  }
  // Without a language manager or a translation the key itself is shown; it has no placeholders to
  // fill.
  if (text.empty()) text = kBannedKey;
  return FormatBanned(std::move(text), body);
}

std::string ServiceManager::FormatBanned(std::string text, const std::string& body) {
  // The first run of decimal digits, in seconds; a run too long for any real ban is held at a ceiling.
  constexpr uint64_t kCeiling = 1000000000000ULL;
  uint64_t seconds = 0;
  size_t i = 0;
  while (i < body.size() && !std::isdigit(static_cast<unsigned char>(body[i]))) ++i;
  // The ceiling is tested before each multiplication, so the value stays below 10^13 and cannot
  // overflow; digits after that are read but ignored. A body without digits gives 0.
  for (; i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])); ++i) {
    if (seconds < kCeiling) seconds = seconds * 10 + static_cast<uint64_t>(body[i] - '0');
  }
  // For example 93784 seconds are 26 hours, shown as 2, with 3 minutes and 4 seconds.
  const uint64_t hours = (seconds / 3600) % 24;
  const uint64_t minutes = (seconds / 60) % 60;
  const uint64_t secs = seconds % 60;
  ReplaceAll(text, "{0}", std::to_string(hours));
  ReplaceAll(text, "{1}", std::to_string(minutes));
  ReplaceAll(text, "{2}", std::to_string(secs));
  return text;
}

// The branches below all run on to the Hide near the end. An early co_return added in between
// would leave the screen locked.
engine::Routine ServiceManager::Login(std::string email, std::string passwordHash) {
  if (auto* lock = ScreenlockHelper::Instance()) lock->Show();
  bool result = false;
  auto user = User::Current();
  ServiceRequestPtr request = std::make_shared<SvLogin>(user ? user->LocaleText() : std::string(), email, passwordHash);
  auto sent = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, GetService(request));
  co_yield sent->Handle;

  if (sent->returnVal) {
    const int code = request->ResponseCode();
    bool fetch = false;
    // The user token as it was before this login: a login whose account cannot be fetched leaves the
    // token table as it found it, since the account it belongs to does not become current.
    const std::string tokenBefore = UserToken();
    // Tells 200, which overwrites the stored token, from 455, which leaves it alone and so has
    // nothing to restore. The old token is held as a copy because UserToken returns a reference
    // into the table.
    bool tokenStored = false;
    if (code == 200) {
      std::string token;
      for (const auto& [name, value] : request->ResponseHeaders()) {
        if (NameHasTokenHeader(name)) {
          token = value;
          break;
        }
      }
      if (!token.empty()) {
        // Has to happen before GetUserData runs, since a request goes out with the token stored at
        // that moment.
        m_ServiceData.SetToken(TokenType::USER, token);
        tokenStored = true;
        fetch = true;
      }
    } else if (code == 455) {
      // This answer brings no new token; the fetch relies on the one already in the table.
      fetch = true;
    } else if (code == 403 || code == 465) {
      ShowMessage(VTConstants::Forbidden);
    } else if (code == 429 || code == 477) {
      ShowMessage(BannedMessage(request->Body()));
    } else if (code == 476) {
      ShowMessage(VTConstants::EmailNotVerified);
    }
    if (fetch) {
      auto data = BehaviourExt::StartTaskWithResult<std::shared_ptr<SvUser>>(this, GetUserData());
      co_yield data->Handle;
      // GetUserData ends without a yield when it fails, so an empty returnVal counts as a failure
      // just like an exception in e.
      if (!data->e && data->returnVal) {
        result = true;
        VTDispatcher::Instance().Dispatch(std::make_shared<VTUserDoLogin>(data->returnVal, passwordHash));
      } else {
        if (tokenStored) m_ServiceData.SetToken(TokenType::USER, tokenBefore);
        ShowMessage(VTConstants::NetworkError);
      }
    }
  }
  // No branch above handles a negative code, so this never adds a second message box text.
  if (request->ResponseCode() < 0) ShowMessage(VTConstants::NetworkError);

  if (auto* lock = ScreenlockHelper::Instance()) lock->Hide();
  std::any out = engine::Yield(result);
  co_yield out;
}

engine::Routine ServiceManager::GetUserData() {
  ServiceRequestPtr request = std::make_shared<SvGetUserInfo>(0, std::nullopt);
  auto sent = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, GetService(request));
  co_yield sent->Handle;
  if (!sent->returnVal || request->ResponseCode() != 200) co_return;
  std::optional<SvUser> answer = SvUser::FromJson(request->Body());
  if (!answer) {
    engine::Log::Warning("[ServiceManager] The account's data could not be read from the server's answer");
    co_return;
  }
  // The pointer type is the one Login names as its task's result type; change both together.
  std::shared_ptr<SvUser> value = std::make_shared<SvUser>(std::move(*answer));
  std::any out = engine::Yield(value);
  co_yield out;
}

}  // namespace vta
