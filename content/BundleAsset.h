#pragma once

#include <string>

#include "framework/VTExternal/HostObject.h"

namespace engine {
class AssetBundle;
}

namespace vta {

// An asset of a bundle as the host hands it to a module: a texture for pictures, a clip for sounds, the
// text itself (a std::string) for text, the bytes for anything else. None when the bundle has no such asset
// or it does not decode.
VTExternal::HostObject LoadBundleAsset(const engine::AssetBundle& bundle, const std::string& name);

}  // namespace vta
