#include "safari/app/HostAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/media/Sprite.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "studiokit/app/HostResources.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::PellowMiniSafari::HostAssets {

namespace {
template <class T>
std::shared_ptr<T> Load(const std::string& name) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (name.empty() || !host.LoadResource) return nullptr;
  return VTExternal::HostObjectAs<T>(host.LoadResource(name));
}
}  // namespace

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
  return name.empty() ? nullptr : StudioKit::LoadHostSprite(name);
}
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) { return Load<engine::AudioClip>(name); }

std::string Text(const std::string& key) {
  const StudioKit::Localization::Service* service = StudioKit::Localization::Service::Instance();
  return service ? service->GetText(key).value_or(std::string()) : std::string();
}

std::shared_ptr<engine::AudioClip> Voice(const std::string& audioPathID) {
  if (audioPathID.empty()) return nullptr;
  return Clip(Text(audioPathID));
}

}  // namespace Tessant::PellowMiniSafari::HostAssets
