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
// or a zip archive holding "manifest.json" and the files it names, read whole when opened. An archive entry
// that would leave the bundle (a ".." segment, an absolute name, a symbolic link, a name with a NUL byte or
// one that is not unique) is refused like a folder entry outside its folder; sizes are checked against
// the archive and the limits below before anything is inflated, and every inflated entry must come out at
// its declared size with its checksum, so a truncated or lying archive opens as no bundle.
//
// A "sprite" asset may name frames of its picture, each a sub-object of its own (y grows upward):
//
//   {"name": "Stars", "type": "sprite", "file": "stars.png",
//    "sprites": [{"name": "star1", "x": 0, "y": 64, "width": 64, "height": 64}, ...]}

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// A named frame of a sprite asset's picture, in pixels from its bottom-left corner.
struct BundleSpriteFrame {
  std::string Name;
  float X = 0, Y = 0, Width = 0, Height = 0;
};

struct BundleAsset {
  std::string Name;
  std::string Type;
  std::string File;  // relative to the bundle folder
  // The content of an asset of a one-file or archive bundle (its File is empty then).
  std::optional<std::vector<uint8_t>> Data;
  std::vector<BundleSpriteFrame> Frames;
};

// What an archive bundle may hold at most, inflated: what a phone can hold in memory, since a bundle is read
// whole. All of it is checked against the sizes the archive declares before anything is inflated, and the
// inflated entries must match them, so a small archive that would inflate to gigabytes costs nothing.
struct ArchiveLimits {
  uint64_t maxEntryBytes = 128ull << 20;
  // All the assets the manifest names, together.
  uint64_t maxTotalBytes = 256ull << 20;
  uint64_t maxManifestBytes = 4ull << 20;
  size_t maxEntries = 10000;
  // Beyond `ratioFreeBytes`, the assets may inflate to at most this many times the archive's own size:
  // pictures and sounds hardly compress, so a higher ratio is a bomb, not content.
  uint64_t maxInflateRatio = 100;
  uint64_t ratioFreeBytes = 16ull << 20;
  // A one-file bundle (its manifest with the assets inline as Base64) is read whole: larger files are
  // refused before a byte is read, and one of more values than a bundle's manifest could hold (counted
  // before its tree is built) is refused too.
  uint64_t maxPackedBytes = 64ull << 20;
  size_t maxPackedValues = 200000;
};

class AssetBundle {
 public:
  // The bundle at `path` (folder, one-file bundle or zip archive), or null (with an error logged) when there
  // is none, its manifest is unreadable or the archive is damaged.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  // Limits for archives opened from now on (tests lower them).
  static void SetArchiveLimits(const ArchiveLimits& limits);
  static ArchiveLimits GetArchiveLimits();
  // The largest bundle file of any form that the limits let open: what a download of one may fetch.
  static uint64_t MaxBundleFileBytes();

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
  static std::shared_ptr<AssetBundle> LoadArchive(const std::string& path);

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
