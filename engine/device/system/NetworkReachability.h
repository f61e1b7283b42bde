#pragma once
// Whether the device can reach a network, as the platform reports it: the value set by
// SetInternetReachability (tests), else the setting "device.internetReachability" ("none", "carrier" or
// "lan"), else reachable through a local-area network.

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Network {
 public:
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  // Back to the settings (done when an engine shuts down).
  static void Reset();
};

}  // namespace engine
