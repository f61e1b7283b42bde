/*
 * Turns one named entry of an asset bundle into the object a module receives, choosing the form by
 * the entry's type string. The asset loader finds the entry, gives text and template entries their
 * own paths, and reads raw bytes for the rest, which it decodes when they are pictures or sounds.
 * A template entry is text that names a builder in the running engine's registry. A missing or
 * unreadable entry comes back as an empty host object.
 */
#include "content/manager/BundleAsset.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/AssetBundle.h"
#include "engine/media/images/Texture2D.h"

namespace vta {

VTExternal::HostObject LoadBundleTemplate(const engine::AssetBundle& bundle, const std::string& name) {
  std::optional<std::string> path = bundle.LoadText(name);
  if (!path) return {};
  while (!path->empty() && (path->back() == '\n' || path->back() == '\r' || path->back() == ' ')) path->pop_back();
  // The engine is checked first because the registry belongs to the current engine. An empty path
  // skips the lookup too, so both cases reach the error below with a null builder.
  const engine::TemplateBuilder* builder =
      engine::Engine::Exists() && !path->empty() ? engine::Engine::Current().Templates().Find(*path) : nullptr;
  if (!builder) {
    engine::Log::Error("[Bundle] The template " + name + " of the bundle " + bundle.Name() + " names " +
                       (path->empty() ? std::string("no template") : "\"" + *path + "\", which this app does not hold"));
    return {};
  }
  return std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate{*path, *builder});
}

VTExternal::HostObject LoadBundleAsset(const engine::AssetBundle& bundle, const std::string& name) {
  const engine::BundleAsset* asset = bundle.Find(name);
  if (!asset || bundle.IsUnloaded()) return {};
  if (asset->Type == "text") {
    if (auto text = bundle.LoadText(name)) return std::make_shared<std::string>(std::move(*text));
    return {};
  }
  if (asset->Type == "template") return LoadBundleTemplate(bundle, name);
  // Text and templates have returned by now. A type that matches none of the cases below falls
  // through to the last return as plain bytes.
  std::optional<std::vector<uint8_t>> bytes = bundle.LoadBytes(name);
  if (!bytes) return {};
  if (asset->Type == "texture" || asset->Type == "sprite") {
    auto texture = std::make_shared<engine::Texture2D>();
    if (!texture->LoadImage(*bytes)) {
      engine::Log::Error("[Bundle] The picture " + name + " of the bundle " + bundle.Name() +
                         " does not decode");
      return {};
    }
    return texture;
  }
  if (asset->Type == "audio") {
    std::string error;
    if (auto clip = engine::AudioClip::Decode(*bytes, name, &error)) return clip;
    engine::Log::Error("[Bundle] The sound " + name + " of the bundle " + bundle.Name() +
                       " does not decode: " + error);
    return {};
  }
  return std::make_shared<std::vector<uint8_t>>(std::move(*bytes));
}

}  // namespace vta
