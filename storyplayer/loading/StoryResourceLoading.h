#pragma once
// The load operations the page and story loaders wait on: pictures and sounds fetched out of the story's
// bundles through the current resource fetcher, fonts from the built-in font table, and collections of
// them; and the cutting of sprite-sheet textures into frames. Each operation starts its work when it is
// made and reports a failure to the host (OnResourceFailedToLoad) and the log; none cancels its requests.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/io/Json.h"
#include "storyplayer/model/StoryResources.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace vta {

// A load a frame task waits on (polled once per frame until Finished).
class StoryResourceLoadOperation : public engine::AsyncOperation {
 public:
  bool Success() const { return m_success; }
  bool Finished() const { return m_finished; }
  // The resource loaded; null for a font, which is not a resource.
  virtual StoryResource* Resource() const = 0;
  bool IsDone() const override { return Finished(); }

 protected:
  void Finish(bool success) {
    m_success = success;
    m_finished = true;
  }
  // Callbacks hold this weakly, so an operation dropped by its holder ignores late answers.
  std::weak_ptr<int> AliveToken() const { return m_alive; }

 private:
  bool m_success = false;
  bool m_finished = false;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// A resource fetched out of a bundle: a failure reaches the host with the address and reason, and the log.
class StoryFetchedResourceLoadOperation : public StoryResourceLoadOperation {
 public:
  const std::string& URL() const { return m_url; }

 protected:
  void Fail(const std::string& reason, const std::string& message);
  std::string m_url;
};

// A picture: preloaded (its bundle downloaded only) or loaded into the record's Sprites.
class StoryImageResourceLoadOperation : public StoryFetchedResourceLoadOperation {
 public:
  StoryImageResourceLoadOperation(StoryImageResource& resource, bool preload);
  StoryResource* Resource() const override { return m_resource; }

 private:
  StoryImageResource* m_resource;
};

// A sound: preloaded, or loaded into the record's Clip.
class StoryAudioResourceLoadOperation : public StoryFetchedResourceLoadOperation {
 public:
  StoryAudioResourceLoadOperation(StoryAudioResource& resource, bool preload);
  StoryResource* Resource() const override { return m_resource; }

 private:
  StoryAudioResource* m_resource;
};

struct StorySharedFontCacheEntry {
  StoryFontType FontType = StoryFontType::None;
  // The engine font name.
  std::string FontAsset;
  VTA_FIELDS(FontType, FontAsset)
};

// The player's built-in fonts.
class StorySharedFontCache {
 public:
  std::vector<StorySharedFontCacheEntry> Entries;

  // The font of the first entry of that type; empty when there is none.
  std::string GetFontAsset(StoryFontType fontType) const;
  VTA_FIELDS(Entries)
};

// Fills the record's FontAsset from the cache at once; succeeds when the cache has the font. A missing
// font is neither reported to the host nor logged as an error.
class StoryFontResourceLoadOperation : public StoryResourceLoadOperation {
 public:
  StoryFontResourceLoadOperation(StoryFontResource& resource, const StorySharedFontCache& fontCache);
  StoryResource* Resource() const override { return nullptr; }
};

// Many operations at once: one per picture, then per sound, then per font, all started when it is made.
// Each poll takes the finished ones out; it is finished when none is pending, successful when none failed.
class StoryResourceCollectionLoadOperation : public engine::AsyncOperation {
 public:
  StoryResourceCollectionLoadOperation(const std::vector<StoryImageResource*>& images,
                                       const std::vector<StoryAudioResource*>& sounds,
                                       const std::vector<StoryFontResource>& fonts,
                                       const StorySharedFontCache& fontCache, bool preload);

  // Set once the last pending operation is taken out.
  bool Success = false;
  int failedResources = 0;
  std::vector<std::shared_ptr<StoryResourceLoadOperation>> resourceLoadPendingOperations;
  // The resource of each operation that finished with success, in the order they were seen finished; a
  // font's entry is null.
  std::vector<StoryResource*> LoadedResources;

  int NumPendingOperations() const { return static_cast<int>(resourceLoadPendingOperations.size()); }
  bool Finished() const { return resourceLoadPendingOperations.empty(); }
  // One poll; true while operations are pending.
  bool KeepWaiting();
  // Polls: a frame task that yields the operation waits until it is finished.
  bool IsDone() const override { return !const_cast<StoryResourceCollectionLoadOperation*>(this)->KeepWaiting(); }

 private:
  // The font records the font operations fill.
  std::vector<std::unique_ptr<StoryFontResource>> m_fonts;
};

namespace StoryImageResourceSpriteCreator {
// The frames of a Slice sheet: left to right, then top row to bottom row, pivot centred, 100 pixels per
// unit; empty when the sheet has no images or its frames are not sized.
std::vector<std::shared_ptr<engine::Sprite>> CreateSpritesForSpritesheetImageResource(
    const StoryImageResource& resource, const std::shared_ptr<engine::Texture2D>& texture);
}  // namespace StoryImageResourceSpriteCreator

}  // namespace vta
