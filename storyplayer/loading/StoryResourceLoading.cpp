/*
 * Loads or preloads a story's images, sounds and fonts and gathers the outcome. Each operation
 * starts its work in its constructor: images and sounds ask the current fetcher and finish in a
 * callback, while fonts are looked up in a cache and finish at once. The collection operation
 * starts them all together and is then polled through KeepWaiting until none is pending. Callbacks
 * hold a weak token of their operation, so an answer that arrives after its destruction is
 * dropped. Sprite sheets cut by size go through the sprite creator at the end.
 */
#include "storyplayer/loading/StoryResourceLoading.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "storyplayer/loading/StoryPlayerResourceFetcher.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {

// The first entry of the type wins. An empty string means there is none, which the font operation
// turns into a failed load.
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

namespace {

// The current fetcher; without one, `onFailure` hears why at once.
IStoryPlayerResourceFetcher* Fetcher(const IStoryPlayerResourceFetcher::FailureCallback& onFailure) {
  IStoryPlayerResourceFetcher* fetcher = StoryPlayerResourceFetcherProvider::ResourceFetcher();
  // The callback runs before this returns, so an operation can fail while still inside its
  // constructor. Its m_url and m_resource must therefore be set before the call.
  if (!fetcher) onFailure("The story scene has no resource fetcher");
  return fetcher;
}

}  // namespace

// Keeps a pointer to the resource, which must outlive the operation. A preload only fetches the
// bundle and leaves the resource's Sprites as they were; a full load fills them.
StoryImageResourceLoadOperation::StoryImageResourceLoadOperation(StoryImageResource& resource, bool preload)
    : m_resource(&resource) {
  m_url = resource.URL;
  std::weak_ptr<int> alive = AliveToken();
  if (preload) {
    auto onFailure = [this, alive](const std::string& reason) {
      // The token is tested before any member is touched, because `this` dangles once the
      // operation is gone.
      if (!alive.expired()) Fail(reason, "Failed to preload image " + m_resource->ToString());
    };
    if (IStoryPlayerResourceFetcher* fetcher = Fetcher(onFailure))
      fetcher->PreloadImage(
          m_url,
          [this, alive] {
            if (alive.expired()) return;
            Finish(true);
            StoryPlayerLogger::LogDebug("Finished preloading image " + m_resource->ToString());
          },
          onFailure);
    return;
  }
  StoryPlayerLogger::LogDebug("Loading image " + resource.ToString());
  auto onFailure = [this, alive](const std::string& reason) {
    if (!alive.expired()) Fail(reason, "Failed to load " + m_resource->ObjectName + " from " + m_url);
  };
  IStoryPlayerResourceFetcher* fetcher = Fetcher(onFailure);
  if (!fetcher) return;
  // Shared ending of the three load paths. It captures `this` without the token, so each caller
  // has to test the token first. The sprites are stored before Finish, so whoever sees the
  // operation finished also finds them in place.
  auto done = [this](std::vector<std::shared_ptr<engine::Sprite>> sprites, const char* message) {
    m_resource->Sprites = std::move(sprites);
    StoryPlayerLogger::LogDebug(message + m_resource->ToString());
    Finish(true);
  };
  // Three sources of sprites: a plain image gives a list of one, a Slice sheet is loaded as a
  // texture and cut here, and other sheets already contain named sprites that are picked by
  // InnerSpriteNames.
  if (!resource.IsSpritesheet) {
    fetcher->LoadImageAsSprite(
        m_url, resource.AssetName, resource.ObjectName,
        [alive, done](std::shared_ptr<engine::Sprite> sprite) {
          if (!alive.expired()) done({std::move(sprite)}, "Finished loading image ");
        },
        onFailure);
  } else if (resource.SpriteSheetType == StorySpriteSheetType::Slice) {
    fetcher->LoadImageAsTexture(
        m_url, resource.AssetName,
        [this, alive, done](std::shared_ptr<engine::Texture2D> texture) {
          if (alive.expired()) return;
          done(StoryImageResourceSpriteCreator::CreateSpritesForSpritesheetImageResource(*m_resource, texture),
               "Finished loading image ");
        },
        onFailure);
  } else {
    fetcher->LoadImagesAsSprites(
        m_url, resource.AssetName, resource.InnerSpriteNames,
        [alive, done](std::vector<std::shared_ptr<engine::Sprite>> sprites) {
          if (!alive.expired()) done(std::move(sprites), "Finished loading images for ");
        },
        onFailure);
  }
}

// The event handler receives the address and the underlying reason, while the log receives the
// operation's own message. Finish(false) comes last and lets the collection count the failure and
// stop waiting.
void StoryFetchedResourceLoadOperation::Fail(const std::string& reason, const std::string& message) {
  StoryPlayContext::Current().EventHandler->RaiseResourceFailedToLoad(m_url, reason);
  StoryPlayerLogger::LogError(message);
  Finish(false);
}

// Works like the image operation: the resource must outlive it, and a preload leaves Clip
// untouched.
StoryAudioResourceLoadOperation::StoryAudioResourceLoadOperation(StoryAudioResource& resource, bool preload)
    : m_resource(&resource) {
  std::weak_ptr<int> alive = AliveToken();
  if (preload) {
    StoryPlayerLogger::LogDebug("Preloading audio " + resource.ToString());
    m_url = resource.URL;
    auto onFailure = [this, alive](const std::string& reason) {
      if (!alive.expired()) Fail(reason, "Failed to preload audio " + m_resource->ToString());
    };
    if (IStoryPlayerResourceFetcher* fetcher = Fetcher(onFailure))
      fetcher->PreloadSound(
          m_url,
          [this, alive] {
            if (!alive.expired()) Finish(true);
          },
          onFailure);
    return;
  }
  StoryPlayerLogger::LogDebug("Loading audio " + resource.ToString());
  m_url = resource.URL;
  auto onFailure = [this, alive](const std::string& reason) {
    if (!alive.expired()) Fail(reason, "Failed to load audio " + m_resource->ToString());
  };
  if (IStoryPlayerResourceFetcher* fetcher = Fetcher(onFailure))
    fetcher->LoadSound(
        m_url, resource.AssetName, resource.ObjectName,
        [this, alive](std::shared_ptr<engine::AudioClip> clip) {
          if (alive.expired()) return;
          // Stored before Finish, so a finished load already has its clip.
          m_resource->Clip = std::move(clip);
          Finish(true);
        },
        onFailure);
}

// Image and sound pointers must not be null and stay owned by the caller. Fonts ignore `preload`
// and are looked up either way.
StoryResourceCollectionLoadOperation::StoryResourceCollectionLoadOperation(
    const std::vector<StoryImageResource*>& images, const std::vector<StoryAudioResource*>& sounds,
    const std::vector<StoryFontResource>& fonts, const StorySharedFontCache& fontCache, bool preload) {
  for (StoryImageResource* image : images)
    resourceLoadPendingOperations.push_back(std::make_shared<StoryImageResourceLoadOperation>(*image, preload));
  for (StoryAudioResource* sound : sounds)
    resourceLoadPendingOperations.push_back(std::make_shared<StoryAudioResourceLoadOperation>(*sound, preload));
  for (const StoryFontResource& font : fonts) {
    // The operation writes into the font it is given, so it works on a copy, not on the caller's
    // const list. Each copy has its own allocation because its address must stay valid when
    // m_fonts grows.
    m_fonts.push_back(std::make_unique<StoryFontResource>(font));
    resourceLoadPendingOperations.push_back(std::make_shared<StoryFontResourceLoadOperation>(*m_fonts.back(), fontCache));
  }
}

// Returns true while anything is pending. A finished operation is removed as it is counted, so it
// is counted once, and LoadedResources follows the order of completion across polls. With three
// operations of which two succeed first, the call returns true; when the third fails,
// failedResources becomes 1, Success false and the result false. An empty collection ends on the
// first call with Success true.
bool StoryResourceCollectionLoadOperation::KeepWaiting() {
  std::erase_if(resourceLoadPendingOperations, [this](const std::shared_ptr<StoryResourceLoadOperation>& operation) {
    if (!operation->Finished()) return false;
    if (operation->Success())
      LoadedResources.push_back(operation->Resource());
    else
      ++failedResources;
    return true;
  });
  if (!resourceLoadPendingOperations.empty()) return true;
  Success = failedResources == 0;
  return false;
}

namespace StoryImageResourceSpriteCreator {

// Cuts frames row by row from the top left. With a 512x256 texture and 128x128 frames there are 4
// columns and 8 cells; a count of 10 logs a warning and gives 8 sprites. A strip too narrow for a
// whole frame is left out.
std::vector<std::shared_ptr<engine::Sprite>> CreateSpritesForSpritesheetImageResource(
    const StoryImageResource& resource, const std::shared_ptr<engine::Texture2D>& texture) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  const int w = resource.Slice.SingleImageWidth;
  const int h = resource.Slice.SingleImageHeight;
  const int n = resource.Slice.NumberOfImages;
  // A sheet whose frames have no size, or are wider or taller than the texture, cannot be cut.
  if (!texture || n <= 0 || w <= 0 || h <= 0 || w > texture->Width() || h > texture->Height()) return sprites;
  // Keeps sampling at the outer edges from wrapping round to the opposite side. This changes the
  // passed texture itself.
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  // At least 1, since the check above rejects frames wider than the texture; the division by
  // `columns` below relies on it.
  const int columns = texture->Width() / w;
  // Only the cells the texture holds: the document's count is not trusted further.
  const int cells = columns * (texture->Height() / h);
  if (n > cells)
    StoryPlayerLogger::LogWarning("The sprite sheet " + resource.ToString() + " names " + std::to_string(n) +
                                  " images but its texture holds " + std::to_string(cells));
  const int count = std::min(n, cells);
  sprites.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    const int column = i - row * columns;
    // The vertical position counts from the bottom, so the top row has the largest value. In the
    // 512x256 example, frame 5 is row 1, column 1, giving x = 128 and y = 256 - 128 * 2 = 0.
    const engine::Rect frame{static_cast<float>(column * w), static_cast<float>(texture->Height() - h * (row + 1)),
                             static_cast<float>(w), static_cast<float>(h)};
    sprites.push_back(engine::Sprite::Create(texture, frame, {0.5f, 0.5f}, 100.0f));
  }
  return sprites;
}

}  // namespace StoryImageResourceSpriteCreator

}  // namespace vta
