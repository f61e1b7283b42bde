/*
 * Answers questions about the app and its device from engine values and settings. It keeps no
 * state, so a changed setting shows at the next call. Addresses and paths are made by plain
 * joining, without encoding or checking the parts. A bundled image's address starts from the local
 * base and then passes through the dpi rule.
 */
#include "appbase/AppConfig.h"

#include <cctype>
#include <string_view>

#include "engine/util/TextCase.h"
#include "engine/device/system/Application.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/io/Settings.h"

namespace vta {
namespace {


bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first: with a longer suffix the subtraction would wrap and substr
  // would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A setting stored as empty also gets the fallback, which must not be empty itself because back()
// needs a character. The result ends in "/", so callers can append directly.
std::string Base(const char* key, const char* fallback) {
  std::string base = engine::Settings::GetString(key, fallback);
  if (base.empty()) base = fallback;
  if (base.back() != '/') base += '/';
  return base;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text. "@2x.png" contains ".png" itself, so resuming at
  // pos would match again without end.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

}  // namespace

int AppConfig::AvailableMemory() {
  int mb = engine::SystemInfo::SystemMemorySize();
  return mb <= 0 ? 512 : mb;
}

std::string AppConfig::ResourceCachePath() { return engine::Application::TemporaryCachePath() + "/ResourceCache"; }

std::string AppConfig::AppVersion() { return engine::Application::Version(); }

std::string AppConfig::AppVersionMajorMinor() {
  std::string version = AppVersion();
  size_t first = version.find('.');
  if (first == std::string::npos) return version;
  // For "4.2.0" the second dot is at 3, so the first three characters remain.
  size_t second = version.find('.', first + 1);
  return second == std::string::npos ? version : version.substr(0, second);
}

std::string AppConfig::GetPrivacyPolicyURL(const std::string& countryCode) {
  return Base("legal.privacyPolicyBase", "https://www.corvanta.com/legal/") + countryCode + "/privacy-policy";
}

std::string AppConfig::GetTermsOfUseURL(const std::string& countryCode) {
  return Base("legal.termsOfUseBase", "https://vta.corvanta.com/legal/") + countryCode + "/terms-of-use";
}

std::string AppConfig::TransformImageURL(const std::string& url) {
  if (engine::TextCase::StartsWithIgnoreCase(url, "file://") || engine::TextCase::StartsWithIgnoreCase(url, "jar:file://")) return url;
  // This test makes a repeated call harmless. Unlike the local prefixes, the suffixes are matched
  // by exact case.
  if (EndsWith(url, "_BLUR") || EndsWith(url, LOW_SUFIX)) return url;
  return url + LOW_SUFIX;
}

std::string AppConfig::BaseLocalImageUrl() {
  std::string path = engine::Application::StreamingAssetsPath();
  if (engine::Application::Platform() == engine::RuntimePlatform::Android) return path;
  return "file://" + path;
}

std::string AppConfig::ImagePathForCurrentDpi(const std::string& imagePath) {
  // Exactly 200 dpi keeps the plain image.
  if (engine::Screen::Dpi() > 200.0f) return ReplaceAll(imagePath, ".png", "@2x.png");
  return imagePath;
}

std::string AppConfig::GetBundledImageFullURL(const std::string& name) {
  // No separator is added between base and name, and the dpi rule sees the joined path, folders
  // included.
  return ImagePathForCurrentDpi(BaseLocalImageUrl() + name);
}

std::string AppConfig::AppID() {
  switch (engine::Application::Platform()) {
    case engine::RuntimePlatform::Android: {
      std::string id = engine::Settings::GetString("store.androidAppId");
      // Only Android has a substitute for an unset id; on iOS the setting is returned even when
      // empty.
      return id.empty() ? engine::Application::Identifier() : id;
    }
    case engine::RuntimePlatform::IPhonePlayer:
      return engine::Settings::GetString("store.iosAppId");
    default:
      return {};
  }
}

}  // namespace vta
