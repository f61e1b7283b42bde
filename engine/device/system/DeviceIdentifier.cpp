#include "engine/device/system/DeviceIdentifier.h"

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

}  // namespace

std::string DeviceIdentifier::UniqueIdentifier() {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.id) return *s.id;
  }
  if (Settings::Has("device.uniqueIdentifier")) return Settings::GetString("device.uniqueIdentifier");
  if (auto text = Files::ReadText("/etc/machine-id")) return Trimmed(*text);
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
