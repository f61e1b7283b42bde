#include "storyplayer/loading/StoryResourceLoading.h"

#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {

std::string StorySharedFontCache::GetFontAsset(StoryFontType fontType) const {
  for (const auto& entry : Entries)
    if (entry.FontType == fontType) return entry.FontAsset;
  return {};
}

StoryFontResourceLoadOperation::StoryFontResourceLoadOperation(StoryFontResource& resource,
                                                               const StorySharedFontCache& fontCache) {
  StoryPlayerLogger::LogDebug("Loading font " + resource.ToString());
  resource.FontAsset = fontCache.GetFontAsset(resource.Type);
  Finish(!resource.FontAsset.empty());
}

namespace StoryImageResourceSpriteCreator {

std::vector<std::shared_ptr<engine::Sprite>> CreateSpritesForSpritesheetImageResource(
    const StoryImageResource& resource, const std::shared_ptr<engine::Texture2D>& texture) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  const int w = resource.Slice.SingleImageWidth;
  const int h = resource.Slice.SingleImageHeight;
  const int n = resource.Slice.NumberOfImages;
  // A sheet whose frames have no size, or are wider than the texture, cannot be cut.
  if (!texture || n <= 0 || w <= 0 || h <= 0 || w > texture->Width()) return sprites;
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  const int columns = texture->Width() / w;
  sprites.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int row = i / columns;
    const int column = i - row * columns;
    const engine::Rect frame{static_cast<float>(column * w), static_cast<float>(texture->Height() - h * (row + 1)),
                             static_cast<float>(w), static_cast<float>(h)};
    sprites.push_back(engine::Sprite::Create(texture, frame, {0.5f, 0.5f}, 100.0f));
  }
  return sprites;
}

}  // namespace StoryImageResourceSpriteCreator

}  // namespace vta
