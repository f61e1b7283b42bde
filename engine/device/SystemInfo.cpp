/*
 * Reads memory size and system name from the settings first, then from Linux itself.
 */
#include "engine/device/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include "engine/io/Settings.h"

namespace engine {

int SystemInfo::SystemMemorySize() {
  if (Settings::Has("device.systemMemory")) return Settings::GetInt("device.systemMemory", 0);
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  std::string unit;
  // Each pass reads a name, a number and a unit: "MemTotal: 2048000 kB" gives 2048000 / 1024 =
  // 2000 MB.
  while (in >> key >> kb >> unit) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
  }
  return 0;
}

std::string SystemInfo::OperatingSystem() {
  if (auto s = Settings::GetRaw("device.operatingSystem"); s && !s->empty()) return *s;
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  std::ostringstream os;
  os << u.sysname << " " << u.release << " " << u.machine;
  return os.str();
}

}  // namespace engine
