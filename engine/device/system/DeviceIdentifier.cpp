#include "engine/device/system/DeviceIdentifier.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <mutex>
#include <optional>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::string> id;
};

State& S() { return EngineState<State>(); }

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// This application's own key for the machine id (fixed: the identifier must stay the same across runs).
constexpr unsigned char kApplicationKey[16] = {0x5e, 0x1b, 0xa4, 0x07, 0xc9, 0x3d, 0x62, 0xf0,
                                               0x8a, 0x41, 0xd7, 0x2c, 0x95, 0x6e, 0x13, 0xb8};

}  // namespace

std::string DeviceIdentifier::ApplicationSpecific(const std::string& machineId) {
  // As machine-id(5) asks: the id is the key of an HMAC-SHA256 of the application's own key, and the first
  // 16 bytes of that, marked as a version 4 UUID, are written as 32 lower-case hex digits like the id.
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()), kApplicationKey, sizeof kApplicationKey,
       mac, &size);
  mac[6] = static_cast<unsigned char>((mac[6] & 0x0F) | 0x40);
  mac[8] = static_cast<unsigned char>((mac[8] & 0x3F) | 0x80);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    out += kDigits[mac[i] >> 4];
    out += kDigits[mac[i] & 0x0F];
  }
  return out;
}

std::string DeviceIdentifier::UniqueIdentifier() {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.id) return *s.id;
  }
  if (Settings::Has("device.uniqueIdentifier")) return Settings::GetString("device.uniqueIdentifier");
  if (auto text = Files::ReadText("/etc/machine-id")) {
    const std::string machineId = Trimmed(*text);
    if (!machineId.empty()) return ApplicationSpecific(machineId);
  }
  return {};
}

void DeviceIdentifier::SetUniqueIdentifier(const std::string& id) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.id = id;
}

void DeviceIdentifier::Reset() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.id.reset();
}

}  // namespace engine
