#pragma once
// Pieces of resource loading that need no download: the load operation contract the page and story
// loaders wait on, the built-in font table and its load operation, and the cutting of sprite-sheet
// textures into frames.

#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "storyplayer/model/StoryResources.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace vta {

// A load a frame task waits on (polled once per frame until Finished).
class StoryResourceLoadOperation {
 public:
  virtual ~StoryResourceLoadOperation() = default;
  bool Success() const { return m_success; }
  bool Finished() const { return m_finished; }
  // The resource loaded; null for a font, which is not a resource.
  virtual StoryResource* Resource() const = 0;

 protected:
  void Finish(bool success) {
    m_success = success;
    m_finished = true;
  }

 private:
  bool m_success = false;
  bool m_finished = false;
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

namespace StoryImageResourceSpriteCreator {
// The frames of a Slice sheet: left to right, then top row to bottom row, pivot centred, 100 pixels per
// unit; empty when the sheet has no images or its frames are not sized.
std::vector<std::shared_ptr<engine::Sprite>> CreateSpritesForSpritesheetImageResource(
    const StoryImageResource& resource, const std::shared_ptr<engine::Texture2D>& texture);
}  // namespace StoryImageResourceSpriteCreator

}  // namespace vta
