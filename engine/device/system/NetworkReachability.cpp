/*
 * Keeps an optional override of the reachability in EngineState and falls back to the settings
 * while none is set.
 */
#include "engine/device/system/NetworkReachability.h"

#include <atomic>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

struct Reachability {
  // -1: not set, read the settings.
  std::atomic<int> set{-1};
};

std::atomic<int>& Set() { return EngineState<Reachability>().set; }

}  // namespace

NetworkReachability Network::InternetReachability() {
  // Loaded once, so the sign test and the cast see the same value even if another thread stores a
  // new one in between.
  int set = Set().load();
  if (set >= 0) return static_cast<NetworkReachability>(set);
  const std::string value = Settings::GetString("device.internetReachability", "lan");
  if (value == "none") return NetworkReachability::NotReachable;
  if (value == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  // Any other text ends here, not only "lan".
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Network::SetInternetReachability(NetworkReachability reachability) {
  Set() = static_cast<int>(reachability);
}

void Network::Reset() { Set() = -1; }

}  // namespace engine
