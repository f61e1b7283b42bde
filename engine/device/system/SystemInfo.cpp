/*
 * Reads facts about the machine from system calls, /proc and /sys, with a fixed fallback where a
 * read yields nothing. The methods share no state and keep no results.
 */
#include "engine/device/system/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"

namespace engine {

int SystemInfo::SystemMemorySize() {
  if (Settings::Has("device.systemMemory")) return Settings::GetInt("device.systemMemory", 0);
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  std::string unit;
  // Reads a label, a number and a unit per round: "MemTotal: 16384000 kB" gives 16384000 / 1024 =
  // 16000. The loop ends at the first text that does not fit this shape.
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

std::string SystemInfo::DeviceName() {
  char name[256] = {};
  // One byte less than the buffer is offered, so the zeroed last byte still ends a name that fills
  // the rest.
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "Unknown";
  return name;
}

std::string SystemInfo::DeviceType() { return "Desktop"; }

std::string SystemInfo::DeviceModel() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string model;
  std::getline(in, model);
  return model.empty() ? "Unknown" : model;
}

std::string SystemInfo::ProcessorType() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("model name", 0) != 0) continue;
    const size_t colon = line.find(':');
    // Skips the colon and the space after it; the length test keeps substr from throwing on a line
    // that ends at the colon.
    if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
  }
  return "Unknown";
}

// hardware_concurrency may return 0 when the count is unknown.
int SystemInfo::ProcessorCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

bool SystemInfo::SupportsTextureFormat(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::RGB24:
    case TextureFormat::Alpha8: return true;
    case TextureFormat::RGBA4444:
    case TextureFormat::RGBAFloat: return false;
  }
  return false;
}

}  // namespace engine
