/*
 * Serves two kinds of picture: flags by file name from the component's own list, and downloaded
 * pictures by URL from a cache shared by all instances. LoadRemoteImage only starts a download and
 * its callback fills the cache, so GetImageSprite gives null until the picture has arrived and has
 * to be asked again.
 */
#include "geoquiz/PlanetFlagLoader.h"

#include <exception>
#include <iostream>
#include <map>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta::Planet {

namespace {

// The downloaded pictures of the app run, by URL.
struct Cache {
  std::map<std::string, std::shared_ptr<engine::Sprite>> flags;
};
Cache& S() { return engine::EngineState<Cache>(); }

}  // namespace

std::shared_ptr<engine::Sprite> PlanetFlagLoader::GetFlagLocalSprite(const std::string& name) const {
  for (const FlagPNG& flag : Flags)
    if (flag.File == name) return flag.Flag;
  std::cout << "Image flag: " << name << " is null" << std::endl;
  return nullptr;
}

void PlanetFlagLoader::LoadRemoteImage(const std::string& url) {
  if (url.empty() || S().flags.count(url)) return;
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.DownloadResource) return;  // running alone: nothing to download with
  try {
    host.DownloadResource(
        url, VTExternal::ResourceType::TEXTURE,
        [url](uint64_t, VTExternal::HostObject resource) {
          auto texture = VTExternal::HostObjectAs<engine::Texture2D>(resource);
          // A resource that is no texture leaves the URL uncached, so a later LoadRemoteImage asks
          // for it again.
          if (!texture) return;
          auto& flags = S().flags;
          // The cache is filled on arrival, so two requests for one URL can both be under way; the
          // first picture stays and the second is dropped.
          if (flags.count(url)) return;
          flags[url] = engine::Sprite::Create(
              texture, engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
              {0.5f, 0.5f}, 100.0f);
        },
        nullptr, nullptr);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Planet picture ") + url + " could not be requested: " + e.what());
  }
}

std::shared_ptr<engine::Sprite> PlanetFlagLoader::GetImageSprite(const std::string& url) {
  auto it = S().flags.find(url);
  return it == S().flags.end() ? nullptr : it->second;
}

}  // namespace vta::Planet
