/*
 * Maps an engine platform to its asset-bundle folder name with a fixed switch, which the lookup
 * for the running platform goes through as well.
 */
#include "appbase/PlatformUtility.h"

namespace vta {

std::string PlatformUtility::GetPlatformForAssetBundles(engine::RuntimePlatform platform) {
  switch (platform) {
    case engine::RuntimePlatform::OSXPlayer:
      return "OSX";
    case engine::RuntimePlatform::WindowsPlayer:
      return "Windows";
    case engine::RuntimePlatform::IPhonePlayer:
      return "iOS";
    case engine::RuntimePlatform::Android:
      return "Android";
    case engine::RuntimePlatform::WebGLPlayer:
      return "WebGL";
    // A platform without a case gives no error, so callers must be ready for the empty text.
    default:
      return {};
  }
}

std::string PlatformUtility::GetPlatformName() { return GetPlatformForAssetBundles(engine::Application::Platform()); }

}  // namespace vta
