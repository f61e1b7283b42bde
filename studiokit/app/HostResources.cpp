/*
 * Fetches named resources through the host and turns what comes back into a sprite where possible.
 */
#include "studiokit/app/HostResources.h"

#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace Tessant::StudioKit {

VTExternal::HostObject LoadHostResource(const std::string& name) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  return host.LoadResource ? host.LoadResource(name) : VTExternal::HostObject{};
}

std::shared_ptr<engine::Sprite> LoadHostSprite(const std::string& name) {
  const VTExternal::HostObject loaded = LoadHostResource(name);
  // Both casts look at the one loaded object, so a name is requested once per call; a texture is
  // wrapped only when the object is no sprite.
  if (auto sprite = VTExternal::HostObjectAs<engine::Sprite>(loaded)) return sprite;
  if (auto texture = VTExternal::HostObjectAs<engine::Texture2D>(loaded)) return engine::Sprite::Create(texture);
  return nullptr;
}

}  // namespace Tessant::StudioKit
