#pragma once
// The asset-bundle folder of each engine platform.

#include <string>

#include "engine/device/system/Application.h"

namespace vta {

class PlatformUtility {
 public:
  // "OSX", "Windows", "iOS", "Android" or "WebGL"; the empty text for any other platform.
  static std::string GetPlatformForAssetBundles(engine::RuntimePlatform platform);
  // The folder of the running platform.
  static std::string GetPlatformName();
};

}  // namespace vta
