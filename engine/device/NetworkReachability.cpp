/*
 * Answers what kind of network there is. A value set by code takes precedence over the setting,
 * which is read afresh on each query until then; shutdown clears the set value.
 */
#include "engine/device/NetworkReachability.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

// -1: not set, read the settings.
std::atomic<int> g_reachability{-1};
std::atomic<bool> g_resetRegistered{false};

void RegisterReset() {
  // exchange returns the old flag, so just one caller registers the shutdown handler, even with
  // several threads.
  if (g_resetRegistered.exchange(true)) return;
  Engine::AtShutdown([] { Network::Reset(); });
}

}  // namespace

NetworkReachability Network::InternetReachability() {
  RegisterReset();
  int set = g_reachability.load();
  if (set >= 0) return static_cast<NetworkReachability>(set);
  const std::string value = Settings::GetString("device.internetReachability", "lan");
  if (value == "none") return NetworkReachability::NotReachable;
  // Any unrecognised text counts as a local network.
  if (value == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Network::SetInternetReachability(NetworkReachability reachability) {
  RegisterReset();
  g_reachability = static_cast<int>(reachability);
}

void Network::Reset() { g_reachability = -1; }

}  // namespace engine
