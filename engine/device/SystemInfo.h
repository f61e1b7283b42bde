#pragma once
// Facts about the machine: memory and operating system. Settings override what the system reports, so a
// test or a run can stand in for a small device.

#include <string>

namespace engine {

class SystemInfo {
 public:
  // System memory in MB: setting "device.systemMemory", else the machine's total memory (/proc/meminfo),
  // else 0 when it cannot be read.
  static int SystemMemorySize();
  // "Linux 6.1.0 x86_64" (setting "device.operatingSystem" overrides).
  static std::string OperatingSystem();
};

}  // namespace engine
