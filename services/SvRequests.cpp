/*
 * Turns typed arguments into requests that are ready to send; nothing here sends one. Most
 * constructors escape their texts, pass them in placeholder order to the URL helper, and give the
 * result to BaseServiceRequest together with the encoded body. A few need a lookup or a loop first
 * and fill m_URL or m_RawData in their own body instead. Account and child data are read while the
 * request is built, so later changes to them do not reach its body.
 */
#include "services/SvRequests.h"

#include <algorithm>

#include "appbase/AppConfig.h"
#include "services/accounts/User.h"

namespace vta {
namespace {

// Goes into the catalog, QR and surprise URLs without E, as plain letters need no escaping.
constexpr const char* kDeviceType = "android";

// Takes int64_t so that int ids and 64-bit timestamps share one helper; decimal digits need no
// escaping.
std::string Num(int64_t v) { return std::to_string(v); }

// The optional result matches m_RawData, where having no value means the request has no body.
std::optional<std::vector<uint8_t>> Json(const std::string& json) { return BaseServiceRequest::EncodeJson(json); }

// Arguments fill the placeholders by position and are all strings, so a swapped pair still
// compiles. Nothing is escaped here; callers wrap free text in E first.
std::string Url(APIEndpoint endpoint, std::initializer_list<std::string> args) {
  return BaseServiceRequest::FormatURL(BaseServiceRequest::LinkFor(endpoint), args);
}

// Applied to each value before formatting, not to the finished URL, whose own separators must stay
// as they are.
std::string E(const std::string& text) { return BaseServiceRequest::Escape(text); }

}  // namespace

// ---- body records ---------------------------------------------------------------------------------

SvUserUpdate SvUserUpdate::From(const User& user, const Child& child) {
  // Nothing here resets the child's star delta: two updates built in a row from a child with a
  // delta of 5 both carry 5.
  SvUserUpdate update;
  update.UserID = user.UserID();
  update.ChildID = child.ChildID();
  update.AvatarID = child.AvatarID();
  update.UnlockedAvatars = child.PersistedData().UnlockedAvatars;
  update.StarsDelta = child.StarsDelta();
  update.GameDataTimestamp = child.GameDataTimestamp();
  // Tests the copied timestamp, so the value that decides and the value that is sent agree. At 0
  // or below, GetGameData is not called.
  if (update.GameDataTimestamp > 0) update.GameData = child.GetGameData();
  return update;
}

// ---- requests used by the app's flows ---------------------------------------------------------------

SvGetUserInfo::SvGetUserInfo(int64_t timestamp, const std::optional<SvUserUpdate>& userUpdate)
    : BaseServiceRequest(APIEndpoint::UserInfo, vta::TokenType::USER, vta::HttpMethod::POST,
                         Url(APIEndpoint::UserInfo, {Num(timestamp), Ticks()})) {
  // Without an update m_RawData must stay unset; even an empty JSON object would count as a body
  // and keep the request a POST.
  if (userUpdate) m_RawData = Json(userUpdate->ToString());
}

SvEmailValidation::SvEmailValidation(const std::string& email)
    : BaseServiceRequest(APIEndpoint::EmailValidation, vta::TokenType::SESSION, vta::HttpMethod::POST,
                         Url(APIEndpoint::EmailValidation, {E(email)})) {}

// Only the locale goes in the URL. The record takes the other four texts in its field order:
// email, country code, device id, public key.
SvEmailConfirmationRequest::SvEmailConfirmationRequest(const std::string& email, const std::string& countryCode,
                                                       const std::string& locale, const std::string& deviceId,
                                                       const std::string& publicKey)
    : BaseServiceRequest(APIEndpoint::GET_EMAIL_CONFIRMATION, vta::TokenType::IP, vta::HttpMethod::POST,
                         Url(APIEndpoint::GET_EMAIL_CONFIRMATION, {E(locale)}),
                         Json(SvEmailConfirmationJson{email, countryCode, deviceId, publicKey}.ToString())) {}

// The URL takes the number before the locale, the reverse of the parameter order. AppendTmst works
// on the finished URL, so it wraps the Url call.
SvSMSValidation::SvSMSValidation(const std::string& locale, const std::string& number, const std::string& deviceId,
                                 const std::string& publicKey)
    : BaseServiceRequest(APIEndpoint::SMSValidation, vta::TokenType::NONE, vta::HttpMethod::POST,
                         AppendTmst(Url(APIEndpoint::SMSValidation, {E(number), E(locale)})),
                         Json(SvSMSValidationJson{deviceId, publicKey}.ToString())) {}

// Both values travel in the body, so the URL has no arguments and E is not needed.
SvGetPasswordRequest::SvGetPasswordRequest(const std::string& email, const std::string& deviceId)
    : BaseServiceRequest(APIEndpoint::GetPassword, vta::TokenType::SESSION, vta::HttpMethod::POST,
                         Url(APIEndpoint::GetPassword, {}), Json(SvGetPasswordJson{email, deviceId}.ToString())) {}

// The record is turned into text at once, so the caller may change or drop guestOverride
// afterwards.
SvRegisterGuestMigration::SvRegisterGuestMigration(const SvGuestOverride& guestOverride)
    : BaseServiceRequest(APIEndpoint::RegisterGuestMigration, vta::TokenType::SESSION, vta::HttpMethod::POST,
                         Url(APIEndpoint::RegisterGuestMigration, {}), Json(guestOverride.ToString())) {}

// Bypasses Url and E, so the caller has to pass a complete address that is already encoded.
SvCheckAvailability::SvCheckAvailability(const std::string& url)
    : BaseServiceRequest(APIEndpoint::CheckAvailability, vta::TokenType::NONE, vta::HttpMethod::GET, url) {}

// The given os replaces the record's "Android" default, even when it is empty.
SvCheckDeepLinkFootprint::SvCheckDeepLinkFootprint(const std::string& os, const std::string& ip)
    : BaseServiceRequest(APIEndpoint::CHECK_DP_FOOTPRINT, vta::TokenType::IP, vta::HttpMethod::POST,
                         Url(APIEndpoint::CHECK_DP_FOOTPRINT, {}), Json(Footprint{os, ip}.ToString())) {}

SvGetContentManager::SvGetContentManager()
    : BaseServiceRequest(APIEndpoint::GET_CONTENT_MANAGER, vta::TokenType::NONE, vta::HttpMethod::GET) {
  // Looked up in the body because the base constructor runs first; it is therefore called without
  // a URL.
  auto user = User::Current();
  // With no current user the country is an empty text, but it is still passed so that the argument
  // count stays at two.
  m_URL = Url(APIEndpoint::GET_CONTENT_MANAGER, {kDeviceType, E(user ? user->CountryID() : std::string())});
}

// Locale and country come from the user passed in, not from User::Current() as in
// SvGetContentManager.
SvGetCatalog::SvGetCatalog(const User& user, int64_t timestamp)
    : BaseServiceRequest(APIEndpoint::Catalog, vta::TokenType::NONE, vta::HttpMethod::GET,
                         Url(APIEndpoint::Catalog, {E(user.LocaleText()), E(AppConfig::AppVersionMajorMinor()),
                                                    E(user.CountryID()), kDeviceType, Num(timestamp)})) {}

// The timestamp is text here, so it goes through E instead of Num, and it comes first in the URL;
// in SvGetCatalog it comes last.
SvGetSurpriseCatalog::SvGetSurpriseCatalog(const std::string& timeStamp, const std::string& locale, const std::string& countryID,
                                           int codeVersion)
    : BaseServiceRequest(APIEndpoint::GET_SURPRISE_CATALOG, vta::TokenType::NONE, vta::HttpMethod::GET,
                         AppendTmst(Url(APIEndpoint::GET_SURPRISE_CATALOG,
                                        {E(timeStamp), E(locale), E(countryID), Num(codeVersion), kDeviceType}))) {}

// URL order differs from parameter order: childID is the second parameter but the last URL
// argument. For ("A1", 7, "en-US", "US", 300) the URL arguments are A1, en-US, US, 300, android,
// 7.
SvValidateQR::SvValidateQR(const std::string& qrCode, int childID, const std::string& locale,
                           const std::string& countryID, int codeVersion)
    : BaseServiceRequest(APIEndpoint::QRUnlockSurprise, vta::TokenType::USER, vta::HttpMethod::GET,
                         AppendTmst(Url(APIEndpoint::QRUnlockSurprise, {E(qrCode), E(locale), E(countryID),
                                                                        Num(codeVersion), kDeviceType, Num(childID)}))) {
  // An inherited member cannot be set in the initializer list, so the limit is set once the base
  // is built.
  m_MaximumTimeoutRetries = 2;
}

// Same URL layout as SvValidateQR, with the surprise id in place of the QR text.
SvGetSurprise::SvGetSurprise(int surpriseID, int childID, const std::string& locale, const std::string& countryID,
                             int codeVersion)
    : BaseServiceRequest(APIEndpoint::GetSurprise, vta::TokenType::USER, vta::HttpMethod::GET,
                         AppendTmst(Url(APIEndpoint::GetSurprise, {Num(surpriseID), E(locale), E(countryID),
                                                                   Num(codeVersion), kDeviceType, Num(childID)}))) {
  // Same limit as for the QR request; SvStarUnlockSurprise keeps the base class's value.
  m_MaximumTimeoutRetries = 2;
}

// Takes the same arguments in the same order as SvGetSurprise; the endpoint and the retry limit
// are what differ.
SvStarUnlockSurprise::SvStarUnlockSurprise(int surpriseID, int childID, const std::string& locale,
                                           const std::string& countryID, int codeVersion)
    : BaseServiceRequest(APIEndpoint::StarUnlockSurprise, vta::TokenType::USER, vta::HttpMethod::GET,
                         AppendTmst(Url(APIEndpoint::StarUnlockSurprise, {Num(surpriseID), E(locale), E(countryID),
                                                                          Num(codeVersion), kDeviceType, Num(childID)}))) {}

// ---- complete requests that no flow sends yet -------------------------------------------------------

SvCountryList::SvCountryList()
    : BaseServiceRequest(APIEndpoint::CountryList, vta::TokenType::NONE, vta::HttpMethod::GET,
                         Url(APIEndpoint::CountryList, {})) {}

// The caller supplies the whole JSON text; it is encoded as given, with no record to fix its
// fields.
SvRegister::SvRegister(const std::string& locale, const std::string& body)
    : BaseServiceRequest(APIEndpoint::Register, vta::TokenType::SESSION, vta::HttpMethod::POST,
                         Url(APIEndpoint::Register, {E(locale)}), Json(body)) {}

// The country is a number here, while the catalog requests take it as text.
SvTerms::SvTerms(const std::string& locale, int countryID)
    : BaseServiceRequest(APIEndpoint::Terms, vta::TokenType::NONE, vta::HttpMethod::GET,
                         Url(APIEndpoint::Terms, {E(locale), Num(countryID)})) {}

// Names the user token, so that token must still be held when the request is signed.
SvLogout::SvLogout(const std::string& locale)
    : BaseServiceRequest(APIEndpoint::Logout, vta::TokenType::USER, vta::HttpMethod::GET,
                         AppendTmst(Url(APIEndpoint::Logout, {E(locale)}))) {}

SvAbout::SvAbout(const std::string& locale)
    : BaseServiceRequest(APIEndpoint::About, vta::TokenType::SESSION, vta::HttpMethod::GET,
                         Url(APIEndpoint::About, {E(locale)})) {}

// The locale goes in the URL and the address in the body, so only the locale is escaped.
SvPasswordRecovery::SvPasswordRecovery(const std::string& locale, const std::string& email)
    : BaseServiceRequest(APIEndpoint::PasswordRecovery, vta::TokenType::SESSION, vta::HttpMethod::POST,
                         Url(APIEndpoint::PasswordRecovery, {E(locale)}), Json(SvPasswordRecoveryJson{email}.ToString())) {}

// The URL starts with the child id, although the locale is the first parameter. Ticks() fills a
// placeholder of its own instead of being appended.
SvUnlockedSurprises::SvUnlockedSurprises(const std::string& locale, int childID, const std::string& countryID)
    : BaseServiceRequest(APIEndpoint::UnlockedSurprises, vta::TokenType::USER, vta::HttpMethod::GET,
                         Url(APIEndpoint::UnlockedSurprises, {Num(childID), E(locale), E(countryID), Ticks()})) {}

SvGetUserAvatars::SvGetUserAvatars(const std::string& locale)
    : BaseServiceRequest(APIEndpoint::UserAvatar, vta::TokenType::USER, vta::HttpMethod::GET,
                         Url(APIEndpoint::UserAvatar, {E(locale), Ticks()})) {}

// Asks for the child settings endpoint and takes no child id; the user token and locale are all it
// has to go by.
SvGetChild::SvGetChild(const std::string& locale)
    : BaseServiceRequest(APIEndpoint::GET_CHILD_SETTINGS, vta::TokenType::USER, vta::HttpMethod::GET,
                         Url(APIEndpoint::GET_CHILD_SETTINGS, {E(locale), Ticks()})) {}

SvSetChildSettings::SvSetChildSettings(const std::string& locale, const User& user, int newTime)
    : BaseServiceRequest(APIEndpoint::SET_CHILD_SETTINGS, vta::TokenType::USER, vta::HttpMethod::POST,
                         Url(APIEndpoint::SET_CHILD_SETTINGS, {E(locale)})) {
  // Fields not set below are sent with the record's defaults, such as 10 for
  // physical_activity_repeat_time and 0 for time_range.
  SvSetChildSettingsJson body;
  // Collects the pointers in a separate list, so sorting leaves the user's own container alone.
  // Null entries are dropped because the comparison and the loop below dereference each child.
  std::vector<std::shared_ptr<Child>> children;
  for (const auto& [id, child] : user.Children()) {
    if (child) children.push_back(child);
  }
  // Compares ids as numbers: 12, 3, 7 become 3, 7, 12, where a text order would put 12 first.
  std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a->ChildID() < b->ChildID(); });
  for (const auto& child : children) {
    // The braces follow the field order, birthday first, then the id as decimal text.
    body.content_settings.avatar_settings.push_back({child->Birthday(), std::to_string(child->ChildID())});
  }
  // Taken as given, with no range check here.
  body.time_settings.hours_per_day = newTime;
  // Must stay last, since the text is a snapshot of the record at this point.
  m_RawData = Json(body.ToString());
}

SvUserNotifications::SvUserNotifications(const std::string& locale)
    : BaseServiceRequest(APIEndpoint::USER_NOTIFICATION_SETTINGS, vta::TokenType::USER, vta::HttpMethod::GET,
                         Url(APIEndpoint::USER_NOTIFICATION_SETTINGS, {E(locale), Ticks()})) {}

// The record takes the avatar id before the name, the reverse of the parameters. Both are strings
// by then, so a swap would compile.
SvCreateAvatar::SvCreateAvatar(const std::string& locale, const std::string& name, int avatar_id)
    : BaseServiceRequest(APIEndpoint::CREATE_AVATAR, vta::TokenType::USER, vta::HttpMethod::POST,
                         Url(APIEndpoint::CREATE_AVATAR, {E(locale)}),
                         Json(SvCreateAvatarJson{std::to_string(avatar_id), name}.ToString())) {}

// The child is named only by the URL argument here; the JSON text is passed on unchecked.
SvUpdateAvatar::SvUpdateAvatar(const std::string& locale, int childID, const std::string& json)
    : BaseServiceRequest(APIEndpoint::UPDATE_AVATAR, vta::TokenType::USER, vta::HttpMethod::POST,
                         Url(APIEndpoint::UPDATE_AVATAR, {Num(childID), E(locale)}), Json(json)) {}

// The fixed text nil serves as the body because a POST without one would go out as a GET.
SvDeleteAvatar::SvDeleteAvatar(const std::string& locale, int childID)
    : BaseServiceRequest(APIEndpoint::DELETE_AVATAR, vta::TokenType::USER, vta::HttpMethod::POST,
                         Url(APIEndpoint::DELETE_AVATAR, {Num(childID), E(locale)}), Json("nil")) {}

// Needs a finished JSON text from the caller, as does SvUpdateNotifications.
SvUpdateSettings::SvUpdateSettings(const std::string& locale, const std::string& json)
    : BaseServiceRequest(APIEndpoint::UPDATE_SETTINGS, vta::TokenType::USER, vta::HttpMethod::POST,
                         Url(APIEndpoint::UPDATE_SETTINGS, {E(locale)}), Json(json)) {}

SvUpdateNotifications::SvUpdateNotifications(const std::string& locale, const std::string& json)
    : BaseServiceRequest(APIEndpoint::UPDATE_NOTIFICATIONS, vta::TokenType::USER, vta::HttpMethod::POST,
                         Url(APIEndpoint::UPDATE_NOTIFICATIONS, {E(locale)}), Json(json)) {}

// The version in the URL comes from AppConfig, not from the first parameter. The timestamp goes
// before it as the third argument.
SvGetSurpriseryCatalog::SvGetSurpriseryCatalog(int /*codeVersion*/, const std::string& locale,
                                               const std::string& countryID, int64_t timeStamp)
    : BaseServiceRequest(APIEndpoint::GET_SURPRISERYCATALOG, vta::TokenType::NONE, vta::HttpMethod::GET,
                         Url(APIEndpoint::GET_SURPRISERYCATALOG,
                             {E(locale), E(countryID), Num(timeStamp), E(AppConfig::AppVersionMajorMinor())})) {}

// Passes the same four URL arguments in the same order as SvGetSurpriseryCatalog, so keep the two
// lists in step if their URLs change together.
SvGetPlanetCatalog::SvGetPlanetCatalog(const std::string& locale, const std::string& countryID, int64_t timeStamp)
    : BaseServiceRequest(APIEndpoint::GET_PLANETCATALOG, vta::TokenType::NONE, vta::HttpMethod::GET,
                         Url(APIEndpoint::GET_PLANETCATALOG,
                             {E(locale), E(countryID), Num(timeStamp), E(AppConfig::AppVersionMajorMinor())})) {}

SvGetIPAddress::SvGetIPAddress()
    : BaseServiceRequest(APIEndpoint::GET_IP_ADDRESS, vta::TokenType::IP, vta::HttpMethod::GET,
                         Url(APIEndpoint::GET_IP_ADDRESS, {})) {}

// Adds neither Ticks() nor a time stamp, so two requests for the same locale pass identical URL
// arguments.
SvGetIntroVideo::SvGetIntroVideo(const std::string& locale)
    : BaseServiceRequest(APIEndpoint::GetIntroVideo, vta::TokenType::NONE, vta::HttpMethod::GET,
                         Url(APIEndpoint::GetIntroVideo, {E(locale)})) {}

}  // namespace vta
