#include "safari/app/HostAssets.h"

#include <functional>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineState.h"
#include "engine/media/images/Sprite.h"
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
  if (name.empty()) return nullptr;
  // Decoded once a run of the app (an engine's life): every scene load shows the same few pictures again
  // (cards, boards, quiz). Pictures are asked for on the main thread only.
  static engine::EngineLocal<std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>>> kept;
  auto& decoded = kept.Get();
  if (auto found = decoded.find(name); found != decoded.end()) return found->second;
  std::shared_ptr<engine::Sprite> sprite = StudioKit::LoadHostSprite(name);
  if (sprite) decoded.emplace(name, sprite);
  return sprite;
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
