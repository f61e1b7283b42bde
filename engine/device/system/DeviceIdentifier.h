#pragma once
// The platform's unique device identifier: the value set by SetUniqueIdentifier (tests, the desktop
// runner), else the setting "device.uniqueIdentifier", else an application-specific hash of the system's
// machine id (/etc/machine-id, which is never sent as it is), in the machine id's own form (32 lower-case
// hex digits), else "".

#include <string>

namespace engine {

class DeviceIdentifier {
 public:
  static std::string UniqueIdentifier();
  static void SetUniqueIdentifier(const std::string& id);
  // The identifier made from a machine id: the same for the same id, another for every other.
  static std::string ApplicationSpecific(const std::string& machineId);
  // Back to the start state (done when an engine shuts down).
  static void Reset();
};

}  // namespace engine
