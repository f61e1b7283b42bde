#pragma once

#include <string>

#include "framework/VTExternal/HostObject.h"

namespace engine {
class AssetBundle;
}

namespace vta {

// An asset of a bundle as the host hands it to a module: a texture for pictures, a clip for sounds, the
// text itself (a std::string) for text, an object template (engine::ObjectTemplate) for a template, the
// bytes for anything else. None when the bundle has no such asset
// or it does not decode.
VTExternal::HostObject LoadBundleAsset(const engine::AssetBundle& bundle, const std::string& name);
// A "template" asset holds the path of one of the app's object templates (code never comes from a
// bundle): that template with its path, or none (logged) when the app has no template of that path.
VTExternal::HostObject LoadBundleTemplate(const engine::AssetBundle& bundle, const std::string& name);

}  // namespace vta
