/*
 * Answers questions about the device: on Android by forwarding them to static methods of one
 * platform-side class, elsewhere with fixed or engine-provided answers. Every forwarded call goes
 * through CallNative, which makes sure the class is registered and then opens a handle for that
 * call alone. The device id takes another path: it lives in the preferences and is made from
 * random bytes when none is stored.
 */
#include "appbase/DeviceUtils.h"

#include <cctype>
#include <cstdio>
#include <random>

#include "appbase/NativeDeviceUtils.h"
#include "engine/device/system/Application.h"
#include "engine/device/services/NativeBridge.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/io/PlayerPrefs.h"

namespace vta {
namespace {

bool OnAndroid() { return engine::Application::Platform() == engine::RuntimePlatform::Android; }

// One call through a fresh handle, released when the call returns or throws.
template <class R, class... A>
R CallNative(const std::string& method, A&&... args) {
  // Comes before the handle, which looks the class up by name; once the class is there, this is
  // only a lookup.
  NativeDeviceUtils::EnsureRegistered();
  engine::NativeClass cls(DeviceUtils::JavaClassName);
  return cls.CallStatic<R>(method, std::forward<A>(args)...);
}

engine::NativeObject CurrentActivity() {
  engine::NativeClass player(engine::NativeBridge::kPlayerClass);
  return player.GetStatic<engine::NativeObject>(engine::NativeBridge::kCurrentActivityField);
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 0x7F can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string DeviceUtils::JavaClassName = NativeDeviceUtils::kClassName;

bool DeviceUtils::HasMoreThan512MB() { return engine::SystemInfo::SystemMemorySize() > 512; }

std::string DeviceUtils::PersistentInternalDataPath() {
  if (!OnAndroid()) return engine::Application::PersistentDataPath();
  return CallNative<std::string>("NativeGetInternalPersistentDataPath", CurrentActivity());
}

std::string DeviceUtils::GetLanguageCode() {
  if (!OnAndroid()) return "pt";
  std::string code = Lower(CallNative<std::string>("NativeGetLanguageCode"));
  // The platform still reports the retired codes of Hebrew and Indonesian.
  if (code == "iw") return "he";
  if (code == "in") return "id";
  return code;
}

std::string DeviceUtils::GetCountryCode() {
  if (!OnAndroid()) return "pt";
  return Lower(CallNative<std::string>("NativeGetCountryCode"));
}

std::string DeviceUtils::NewDeviceId() {
  std::random_device rd;
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t r = rd();
    // Each 32-bit draw fills four bytes, lowest first, so four draws give the 128 bits.
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // a version-4 GUID
  // Sets the top two bits to 10, the standard GUID variant, so the seventeenth digit is 8, 9, a or
  // b; the line above makes the thirteenth digit 4.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  char hex[33];
  // Each call writes two digits and a terminator that the next call overwrites; the last
  // terminator lands in hex[32], hence the 33 characters.
  for (int i = 0; i < 16; ++i) std::snprintf(hex + i * 2, 3, "%02x", bytes[i]);
  return std::string(hex, 32);
}

std::string DeviceUtils::GetUDID() {
  if (engine::PlayerPrefs::HasKey(kUdidKey)) {
    std::string stored = engine::PlayerPrefs::GetString(kUdidKey);
    // An empty id (a damaged preferences file) would register every device alike: make a new one.
    if (!stored.empty()) return stored;
  }
  std::string id = NewDeviceId();
  engine::PlayerPrefs::SetString(kUdidKey, id);
  // Written out at once: an id lost before it was stored would be replaced by a different one at
  // the next start.
  engine::PlayerPrefs::Save();
  return id;
}

void DeviceUtils::SaveImageToGallery(const std::string& imagePath) {
  if (!OnAndroid()) return;
  CallNative<void>("NativeSaveImageToGallery", CurrentActivity(), imagePath);
}

std::string DeviceUtils::GetAlbumStoragePath(const std::string& albumName) {
  if (!OnAndroid()) return {};
  return CallNative<std::string>("NativeGetAlbumStoragePath", albumName);
}

}  // namespace vta
