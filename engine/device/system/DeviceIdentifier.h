#pragma once
// The platform's unique device identifier: the value set by SetUniqueIdentifier (tests, the desktop
// runner), else the setting "device.uniqueIdentifier", else the machine id of the system
// (/etc/machine-id), else "".

#include <string>

namespace engine {

class DeviceIdentifier {
 public:
  static std::string UniqueIdentifier();
  static void SetUniqueIdentifier(const std::string& id);
  // Back to the start state (done when an engine shuts down).
  static void Reset();
};

}  // namespace engine
