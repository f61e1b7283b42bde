#pragma once
// Facts about the machine: memory and operating system. Settings override what the system reports, so a
// test or a run can stand in for a small device.

#include <string>

namespace engine {

enum class TextureFormat;

class SystemInfo {
 public:
  // System memory in MB: setting "device.systemMemory", else the machine's total memory (/proc/meminfo),
  // else 0 when it cannot be read.
  static int SystemMemorySize();
  // "Linux 6.1.0 x86_64" (setting "device.operatingSystem" overrides).
  static std::string OperatingSystem();
  // The machine's host name.
  static std::string DeviceName();
  // "Desktop": this build runs on a desktop machine standing in for the device.
  static std::string DeviceType();
  // The machine's product name as its firmware reports it, else "Unknown".
  static std::string DeviceModel();
  // The processor's model name, else "Unknown"; the number of hardware threads.
  static std::string ProcessorType();
  static int ProcessorCount();
  // The device stand-ins the engine offers (engine/device/Input: acceleration, gyroscope, vibration; no
  // location service).
  static bool SupportsLocationService() { return false; }
  static bool SupportsAccelerometer() { return true; }
  static bool SupportsGyroscope() { return true; }
  static bool SupportsVibration() { return true; }
  // Whether textures of this format keep their pixels exactly: the 8-bit formats.
  static bool SupportsTextureFormat(TextureFormat format);
};

}  // namespace engine
