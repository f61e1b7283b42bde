#pragma once
// What the safari takes from its host by name: pictures, voices named by a localized text, and texts.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace Tessant::PellowMiniSafari::HostAssets {

// The host's picture of that name as a sprite (a sprite, or a texture made into one), or null (also for an
// empty name or an asset of another kind). A picture found is decoded once a run of the app and shared after.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name);
// The host's audio clip of that name, or null.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
// The clip named by the localized text of `audioPathID`; null for an empty key or text, or no such clip.
std::shared_ptr<engine::AudioClip> Voice(const std::string& audioPathID);
// The localized text of the key; empty without one.
std::string Text(const std::string& key);

}  // namespace Tessant::PellowMiniSafari::HostAssets
