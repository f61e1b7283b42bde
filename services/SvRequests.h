#pragma once
// The request catalogue: one class per app-server operation, each fixing its endpoint, credential kind,
// method, URL and body in its constructor, and the small JSON records of the bodies. (Device
// registration, session start, login and push registration live with the service client.)
//
// Texts placed in a URL are percent-encoded for their place (an e-mail with "+", a phone number "+86..."
// or a QR text with "&" stay one value); numbers are written in decimal. A class that declares POST but
// has no body goes out as a GET.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "services/BaseServiceRequest.h"

namespace vta {

class User;
class Child;

// ---- body records ---------------------------------------------------------------------------------

class SvEmailConfirmationJson {
 public:
  std::string email;
  std::string country_code;
  std::string device_id;
  std::string public_key;
  VTA_FIELDS(email, country_code, device_id, public_key)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvSMSValidationJson {
 public:
  std::string device_id;
  std::string public_key;
  VTA_FIELDS(device_id, public_key)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvGetPasswordJson {
 public:
  std::string email;
  std::string device_id;
  VTA_FIELDS(email, device_id)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvPasswordRecoveryJson {
 public:
  std::string email;
  VTA_FIELDS(email)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvCreateAvatarJson {
 public:
  std::string avatar_id;  // decimal text
  std::string name;
  VTA_FIELDS(avatar_id, name)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class Footprint {
 public:
  std::string os = "Android";
  std::string public_ip;
  VTA_FIELDS(os, public_ip)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

// A child's changes sent with the sync.
class SvUserUpdate {
 public:
  int UserID = 0;
  int ChildID = 0;
  int AvatarID = 0;
  std::vector<int> UnlockedAvatars;
  // Stars earned minus stars spent since the last sync.
  int StarsDelta = 0;
  // Unix seconds of the last game-data change; 0 when none.
  int64_t GameDataTimestamp = 0;
  // The child's game data, only when GameDataTimestamp is above 0; else "".
  std::string GameData;
  VTA_FIELDS(UserID, ChildID, AvatarID, UnlockedAvatars, StarsDelta, GameDataTimestamp, GameData)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }

  // The update of an account's child.
  static SvUserUpdate From(const User& user, const Child& child);
};

// The guest's progress handed to a newly registered account.
class SvGuestOverride {
 public:
  std::string Username;
  std::string Password;
  int Stars = 0;
  std::string GameData;
  std::vector<int> SurpriseList;
  int AvatarID = 0;
  std::vector<int> UnlockedAvatars;
  VTA_FIELDS(Username, Password, Stars, GameData, SurpriseList, AvatarID, UnlockedAvatars)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvSetChildSettingsJson {
 public:
  class AvatarSetting {
   public:
    int date_of_birth = 0;
    std::string id;
    VTA_FIELDS(date_of_birth, id)
  };
  class ContentSettings {
   public:
    int age_content_control_enabled = 0;
    std::vector<AvatarSetting> avatar_settings;
    VTA_FIELDS(age_content_control_enabled, avatar_settings)
  };
  class TimeSettings {
   public:
    int hours_per_day = 0;
    int time_range = 0;
    VTA_FIELDS(hours_per_day, time_range)
  };

  ContentSettings content_settings;
  int physical_activity_repeat_time = 10;
  int show_physical_activity = 0;
  TimeSettings time_settings;
  VTA_FIELDS(content_settings, physical_activity_repeat_time, show_physical_activity, time_settings)
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

// ---- requests used by the app's flows ---------------------------------------------------------------

// The account and its children; with an update the child's changes go along (POST), else a GET.
class SvGetUserInfo : public BaseServiceRequest {
 public:
  SvGetUserInfo(int64_t timestamp, const std::optional<SvUserUpdate>& userUpdate);
};

// Whether an address is still free; declared POST without a body, so sent as a GET.
class SvEmailValidation : public BaseServiceRequest {
 public:
  explicit SvEmailValidation(const std::string& email);
};

class SvEmailConfirmationRequest : public BaseServiceRequest {
 public:
  SvEmailConfirmationRequest(const std::string& email, const std::string& countryCode, const std::string& locale,
                             const std::string& deviceId, const std::string& publicKey);
};

// The phone number goes in the path and again as the "sms" query value.
class SvSMSValidation : public BaseServiceRequest {
 public:
  SvSMSValidation(const std::string& locale, const std::string& number, const std::string& deviceId,
                  const std::string& publicKey);
};

class SvGetPasswordRequest : public BaseServiceRequest {
 public:
  SvGetPasswordRequest(const std::string& email, const std::string& deviceId);
};

class SvRegisterGuestMigration : public BaseServiceRequest {
 public:
  explicit SvRegisterGuestMigration(const SvGuestOverride& guestOverride);
};

// Any address, as given.
class SvCheckAvailability : public BaseServiceRequest {
 public:
  explicit SvCheckAvailability(const std::string& url);
};

class SvCheckDeepLinkFootprint : public BaseServiceRequest {
 public:
  SvCheckDeepLinkFootprint(const std::string& os, const std::string& ip);
};

// The server's content-version table for the current user's country.
class SvGetContentManager : public BaseServiceRequest {
 public:
  SvGetContentManager();
};

class SvGetCatalog : public BaseServiceRequest {
 public:
  SvGetCatalog(const User& user, int64_t timestamp);
};

class SvGetSurpriseCatalog : public BaseServiceRequest {
 public:
  // The catalog version goes back as the record stored it ("0" asks for the full catalog).
  SvGetSurpriseCatalog(const std::string& timeStamp, const std::string& locale, const std::string& countryID, int codeVersion);
};

class SvValidateQR : public BaseServiceRequest {
 public:
  SvValidateQR(const std::string& qrCode, int childID, const std::string& locale, const std::string& countryID,
               int codeVersion);
};

class SvGetSurprise : public BaseServiceRequest {
 public:
  SvGetSurprise(int surpriseID, int childID, const std::string& locale, const std::string& countryID, int codeVersion);
};

class SvStarUnlockSurprise : public BaseServiceRequest {
 public:
  SvStarUnlockSurprise(int surpriseID, int childID, const std::string& locale, const std::string& countryID,
                       int codeVersion);
};

// ---- complete requests that no flow sends yet -------------------------------------------------------

class SvCountryList : public BaseServiceRequest {
 public:
  SvCountryList();
};

class SvRegister : public BaseServiceRequest {
 public:
  SvRegister(const std::string& locale, const std::string& body);
};

class SvTerms : public BaseServiceRequest {
 public:
  SvTerms(const std::string& locale, int countryID);
};

class SvLogout : public BaseServiceRequest {
 public:
  explicit SvLogout(const std::string& locale);
};

class SvAbout : public BaseServiceRequest {
 public:
  explicit SvAbout(const std::string& locale);
};

class SvPasswordRecovery : public BaseServiceRequest {
 public:
  SvPasswordRecovery(const std::string& locale, const std::string& email);
};

class SvUnlockedSurprises : public BaseServiceRequest {
 public:
  SvUnlockedSurprises(const std::string& locale, int childID, const std::string& countryID);
};

class SvGetUserAvatars : public BaseServiceRequest {
 public:
  explicit SvGetUserAvatars(const std::string& locale);
};

class SvGetChild : public BaseServiceRequest {
 public:
  explicit SvGetChild(const std::string& locale);
};

// One avatar setting per child of the user, by ascending child id.
class SvSetChildSettings : public BaseServiceRequest {
 public:
  SvSetChildSettings(const std::string& locale, const User& user, int newTime);
};

class SvUserNotifications : public BaseServiceRequest {
 public:
  explicit SvUserNotifications(const std::string& locale);
};

class SvCreateAvatar : public BaseServiceRequest {
 public:
  SvCreateAvatar(const std::string& locale, const std::string& name, int avatar_id);
};

class SvUpdateAvatar : public BaseServiceRequest {
 public:
  SvUpdateAvatar(const std::string& locale, int childID, const std::string& json);
};

class SvDeleteAvatar : public BaseServiceRequest {
 public:
  SvDeleteAvatar(const std::string& locale, int childID);
};

class SvUpdateSettings : public BaseServiceRequest {
 public:
  SvUpdateSettings(const std::string& locale, const std::string& json);
};

class SvUpdateNotifications : public BaseServiceRequest {
 public:
  SvUpdateNotifications(const std::string& locale, const std::string& json);
};

// The code version is accepted and not used.
class SvGetSurpriseryCatalog : public BaseServiceRequest {
 public:
  SvGetSurpriseryCatalog(int codeVersion, const std::string& locale, const std::string& countryID, int64_t timeStamp);
};

class SvGetPlanetCatalog : public BaseServiceRequest {
 public:
  SvGetPlanetCatalog(const std::string& locale, const std::string& countryID, int64_t timeStamp);
};

class SvGetIPAddress : public BaseServiceRequest {
 public:
  SvGetIPAddress();
};

class SvGetIntroVideo : public BaseServiceRequest {
 public:
  explicit SvGetIntroVideo(const std::string& locale);
};

}  // namespace vta
