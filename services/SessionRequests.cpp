// The requests of device registration, session start, login and push registration.

#include "appbase/AppConfig.h"
#include "appbase/DeviceUtils.h"
#include "services/SvDeviceRegister.h"
#include "services/SvLogin.h"
#include "services/SvRegisterPush.h"
#include "services/SvSessionStart.h"
#include "appbase/localization/Locale.h"

namespace vta {

// Sets three of the four body fields; app_id keeps the default text from the struct.
SvRegisterJson SvRegisterJson::ForThisDevice() {
  SvRegisterJson j;
  j.app_version = AppConfig::AppVersion();
  j.app_platform = AppConfig::AppPlatform();
  j.device_udid = DeviceUtils::GetUDID();
  return j;
}

SvDeviceRegister::SvDeviceRegister(const std::string& locale)
    : BaseServiceRequest(APIEndpoint::DeviceRegister, vta::TokenType::NONE, vta::HttpMethod::POST) {
  // The base constructor gets no URL here, so m_URL has to be assigned before the request is used.
  m_URL = FormatURL(LinkFor(APIEndpoint::DeviceRegister), {Escape(locale)});
  m_RawData = EncodeJson(SvRegisterJson::ForThisDevice().ToString());
}

SvSessionStart::SvSessionStart(const std::string& locale, const std::string& pushId)
    : BaseServiceRequest(APIEndpoint::SessionStart, vta::TokenType::DEVICE, vta::HttpMethod::POST) {
  m_URL = FormatURL(LinkFor(APIEndpoint::SessionStart), {Escape(locale)});
  SvSessionStartJson j;
  j.locale = locale;
  // push_id is a string field, so an empty id becomes the four-letter text null, not a JSON null
  // or a missing value.
  j.push_id = pushId.empty() ? "null" : pushId;
  m_RawData = EncodeJson(j.ToString());
}

SvLogin::SvLogin(const std::string& locale, const std::string& email, const std::string& passwordHash)
    : BaseServiceRequest(APIEndpoint::Login, vta::TokenType::SESSION, vta::HttpMethod::POST) {
  m_URL = FormatURL(LinkFor(APIEndpoint::Login), {Escape(locale)});
  // The braces fill the record in field order: the e-mail becomes username and the hash becomes
  // password.
  m_RawData = EncodeJson(SvLoginJson{email, passwordHash}.ToString());
}

SvRegisterPush::SvRegisterPush(const std::string& locale, const std::string& pushId)
    : BaseServiceRequest(APIEndpoint::REGISTER_PUSH, vta::TokenType::SESSION, vta::HttpMethod::POST) {
  // A locale without a hyphen, such as "en", gives an empty country and is never handed to Locale;
  // "en-US" is. The country is passed to FormatURL even when empty, so the second placeholder
  // always has an argument.
  const std::string country = locale.find('-') == std::string::npos ? std::string() : Locale(locale).CountryCode();
  m_URL = FormatURL(LinkFor(APIEndpoint::REGISTER_PUSH), {Escape(locale), Escape(country)});
  m_RawData = EncodeJson(SvRegisterPushJson{pushId}.ToString());
}

}  // namespace vta
