#pragma once
// A studio module's own resources, loaded by name through the host's LoadResource.

#include <memory>
#include <string>

#include "framework/VTExternal/HostObject.h"

namespace engine {
class Sprite;
}

namespace Tessant::StudioKit {

// The resource of that name, or none (also when the host offers no LoadResource).
VTExternal::HostObject LoadHostResource(const std::string& name);
// The resource as a T, or null.
template <class T>
std::shared_ptr<T> LoadHost(const std::string& name) {
  return VTExternal::HostObjectAs<T>(LoadHostResource(name));
}
// A sprite, or a texture of that name made into one; null when there is neither.
std::shared_ptr<engine::Sprite> LoadHostSprite(const std::string& name);

}  // namespace Tessant::StudioKit
