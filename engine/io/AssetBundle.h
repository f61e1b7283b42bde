#pragma once
// Asset bundles: a folder holding "manifest.json" that names the bundle's assets and the scenes it carries:
//
//   {"name": "localization",
//    "assets": [{"name": "Font_Latin", "type": "text", "file": "fonts/Font_Latin.json"},
//               {"name": "hello_en", "type": "audio", "file": "voices/en/hello.wav"}],
//    "scenes": ["PaintingScene"]}
//
// An entry whose file lies outside the folder (through "..", an absolute path or a symbolic link) is skipped.
// Asset types: "text", "texture", "sprite", "audio", "file". Names are looked up exactly, then ignoring
// letter case. Code never comes from a bundle: a scene name selects a builder compiled into the app.
// A bundle may also be one file (what a single download delivers): the same manifest as JSON, each asset
// carrying its content inline as Base64 under "data" instead of a "file":
//
//   {"name": "Surprise12", "assets": [{"name": "Owl", "type": "file", "data": "aGVsbG8="}]}
//
// FIXME: archive bundles (zip) are read once a content bundle needs them; folders serve until then.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

struct BundleAsset {
  std::string Name;
  std::string Type;
  std::string File;  // relative to the bundle folder
  // The content of an asset of a one-file bundle (its File is empty then).
  std::optional<std::vector<uint8_t>> Data;
};

class AssetBundle {
 public:
  // The bundle at `path`, or null (with an error logged) when there is none or its manifest is unreadable.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);

  const std::string& Name() const { return m_name; }
  const std::string& Path() const { return m_path; }
  std::vector<std::string> GetAllAssetNames() const;
  const std::vector<std::string>& GetAllScenePaths() const { return m_scenes; }
  bool Contains(const std::string& name) const;
  const BundleAsset* Find(const std::string& name) const;
  // Full path of an asset's file, or empty when the bundle has no such asset or holds it inline.
  std::string AssetFilePath(const std::string& name) const;
  std::optional<std::string> LoadText(const std::string& name) const;
  std::optional<std::vector<uint8_t>> LoadBytes(const std::string& name) const;

  // After Unload the bundle answers no asset.
  void Unload(bool unloadAllLoadedObjects);
  bool IsUnloaded() const { return m_unloaded; }

 private:
  static std::shared_ptr<AssetBundle> LoadPacked(const std::string& path);

  std::string m_name;
  std::string m_path;
  std::vector<BundleAsset> m_assets;
  std::vector<std::string> m_scenes;
  bool m_unloaded = false;
};

// An asynchronous bundle load; `assetBundle` holds the result (null on failure) once IsDone.
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  bool IsDone() const override { return m_done; }
  std::shared_ptr<AssetBundle> assetBundle;

 private:
  friend std::shared_ptr<AssetBundleCreateRequest> LoadAssetBundleAsync(const std::string& path);
  bool m_done = false;
};

std::shared_ptr<AssetBundleCreateRequest> LoadAssetBundleAsync(const std::string& path);

}  // namespace engine
