/*
 * Loads pictures through the resource cache and turns them into textures or sprites on scene
 * objects. The loaders that take a target end in LoadImage, which notes the URL the target wants
 * now, asks for the placeholder if there is one, then for the final picture. When the final answer
 * comes, the note decides whether it is still wanted, and a delivered picture removes its note.
 * Each wrapper adds a callback that builds the sprite or sets the texture. LoadSpriteFromPath
 * stands apart: it reads a file directly, without the cache.
 */
#include "content/cache/ImageHelper.h"

#include "engine/core/EngineState.h"
#include "appbase/AppConfig.h"
#include "content/cache/CacheManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace vta {

using VTExternal::HostObject;
using VTExternal::ResourceType;

ImageHelper::RequestMap& ImageHelper::lastRequestedURLS() {
  struct Urls {
    RequestMap byTarget;
  };
  return engine::EngineState<Urls>().byTarget;
}

// Runs at the start of each LoadImage and before counting, so that notes of destroyed targets do
// not pile up.
void ImageHelper::ForgetDestroyedTargets() {
  std::erase_if(lastRequestedURLS(), [](const auto& entry) { return !entry.second.token->alive; });
}

std::optional<std::string> ImageHelper::LastRequestedURL(const engine::SceneObject* target) {
  if (!target) return std::nullopt;
  auto found = lastRequestedURLS().find(target->Token().get());
  if (found == lastRequestedURLS().end()) return std::nullopt;
  return found->second.url;
}

size_t ImageHelper::TrackedTargetCount() {
  ForgetDestroyedTargets();
  return lastRequestedURLS().size();
}

// The target must not be null, as its token is read at once. onUpdate can run twice, first with
// the placeholder and then with the final picture, and it may run before this method returns when
// the cache answers from memory.
void ImageHelper::LoadImage(engine::SceneObject* target, std::string imageURL,
                            const std::optional<std::string>& loadingImageURL, OnTextureUpdateCallback onUpdate,
                            OnTextureFailedToLoad onFailed, bool allowTransformURL, bool allowMultipleInstances) {
  if (allowTransformURL) imageURL = AppConfig::TransformImageURL(imageURL);
  engine::Ref<engine::SceneObject> weak(target);
  ForgetDestroyedTargets();
  const engine::LifeToken* key = target->Token().get();
  // Must be noted before the cache is asked, because a memory hit answers inside LoadResource and
  // the answer is compared with this note. A newer request replaces the note: after A and then B
  // on one target, the answer for A finds B and is dropped.
  lastRequestedURLS()[key] = Request{target->Token(), imageURL};
  CacheManager* cache = CacheManager::Instance();
  if (!cache) {
    if (onFailed) onFailed();
    return;
  }
  // Holds copies of everything it needs, since with a placeholder it runs from a cache callback
  // that may come after LoadImage has returned.
  auto loadFinal = [weak, key, imageURL, onUpdate, onFailed, allowMultipleInstances] {
    CacheManager* c = CacheManager::Instance();
    if (!c) return;
    c->LoadResource(
        imageURL, ResourceType::TEXTURE,
        [weak, key, imageURL, onUpdate, allowMultipleInstances](uint64_t, HostObject resource) {
          if (!weak) {
            ForgetDestroyedTargets();
            return;
          }
          auto& urls = lastRequestedURLS();
          auto found = urls.find(key);
          const bool current = found != urls.end() && found->second.url == imageURL;
          // A missing note also counts as not current: it was cancelled, or an earlier answer for
          // the same target and URL has used it up. With allowMultipleInstances such answers are
          // delivered anyway.
          if (!current && !allowMultipleInstances) return;
          if (onUpdate) onUpdate(VTExternal::HostObjectAs<engine::Texture2D>(resource));
          // Looked up again because onUpdate may itself start or cancel a load, which changes the
          // map and can leave the old iterator invalid. Comparing the URL keeps a note that now
          // names another picture.
          found = urls.find(key);
          if (found != urls.end() && found->second.url == imageURL) urls.erase(found);
        },
        [onFailed](uint64_t) {
          // Failures are passed on without the check for a newer request, and the note stays until
          // it is replaced, cancelled or its target is destroyed.
          if (onFailed) onFailed();
        },
        nullptr);
  };
  if (!loadingImageURL) {
    loadFinal();
    return;
  }
  // The placeholder first; the final picture is asked for once it arrived (or failed to).
  cache->LoadResource(
      *loadingImageURL, ResourceType::TEXTURE,
      [onUpdate, loadFinal](uint64_t, HostObject resource) {
        if (onUpdate) onUpdate(VTExternal::HostObjectAs<engine::Texture2D>(resource));
        // Comes after the placeholder was shown: the final picture may be answered from memory
        // within this call, and the placeholder would otherwise cover it.
        loadFinal();
      },
      [loadFinal](uint64_t) { loadFinal(); }, nullptr);
}

// The mesh type is ignored, and a missing pivot means the centre. onLoaded runs only after the
// sprite has been set on a renderer that still exists.
void ImageHelper::LoadSprite(engine::SpriteRenderer* target, const std::string& imageURL, OnSpriteLoaded onLoaded,
                             OnTextureFailedToLoad onFail, const std::optional<std::string>& loadingImageURL,
                             SpriteMeshType /*meshType*/, std::optional<engine::Vector2> pivot, float pixelsPerUnit,
                             bool allowTransformURL) {
  engine::Ref<engine::SpriteRenderer> renderer(target);
  const engine::Vector2 centre = pivot.value_or(engine::Vector2{0.5f, 0.5f});
  LoadImage(
      &target->Object(), imageURL, loadingImageURL,
      [renderer, centre, pixelsPerUnit, onLoaded](std::shared_ptr<engine::Texture2D> texture) {
        if (!renderer || !texture) return;
        // The sprite covers the whole texture; 200 pixels at 100 pixels per unit come out 2 units
        // wide.
        renderer->sprite = engine::Sprite::Create(
            texture, engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
            centre, pixelsPerUnit);
        if (onLoaded) onLoaded();
      },
      [onFail] {
        if (onFail) onFail();
      },
      allowTransformURL, false);
}

void ImageHelper::LoadSpriteIntoImage(engine::Image* target, const std::string& imageURL,
                                      const std::optional<std::string>& loadingImageURL, SpriteMeshType /*meshType*/,
                                      OnLoadComplete onComplete) {
  engine::Ref<engine::Image> image(target);
  // The URL is transformed here and LoadImage is told not to do it, so the change is applied once.
  // The null failure callback means that a failed load reports nothing to the caller.
  LoadImage(
      &target->Object(), AppConfig::TransformImageURL(imageURL), loadingImageURL,
      [image, onComplete](std::shared_ptr<engine::Texture2D> texture) {
        if (!image || !texture) return;
        image->sprite = engine::Sprite::Create(
            texture, engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
            {0.5f, 0.5f}, 100.0f);
        if (onComplete) onComplete();
      },
      nullptr, false, false);
}

void ImageHelper::LoadIntoRawImage(engine::RawImage* target, const std::string& imageURL,
                                   const std::optional<std::string>& loadingImageURL, const std::string& name,
                                   OnLoadComplete onComplete) {
  engine::Ref<engine::RawImage> raw(target);
  LoadImage(
      &target->Object(), AppConfig::TransformImageURL(imageURL), loadingImageURL,
      [raw, name, onComplete](std::shared_ptr<engine::Texture2D> texture) {
        if (!raw) return;
        // Unlike the sprite loaders, this one also assigns a null texture, which clears the
        // picture, and still reports completion.
        raw->texture = texture;
        if (texture) texture->name = name;
        if (onComplete) onComplete();
      },
      nullptr, false, false);
}

void ImageHelper::LoadSpriteToFit(engine::SceneObject* target, float ratio, float worldSize,
                                  const std::string& imageURL, const std::optional<std::string>& loadingImageURL,
                                  OnSpriteCallback onSprite, OnTextureFailedToLoad onFailed) {
  LoadImage(
      target, AppConfig::TransformImageURL(imageURL), loadingImageURL,
      [ratio, worldSize, onSprite](std::shared_ptr<engine::Texture2D> texture) {
        // A null texture is handed on as a null sprite, because GetSpriteToFit reads the texture's
        // size without a check.
        if (onSprite) onSprite(texture ? GetSpriteToFit(texture, ratio, worldSize) : nullptr);
      },
      std::move(onFailed), false, false);
}

std::shared_ptr<engine::Sprite> ImageHelper::GetSpriteToFit(const std::shared_ptr<engine::Texture2D>& texture,
                                                            float ratio, float worldSize) {
  const float w = static_cast<float>(texture->Width());
  const float h = static_cast<float>(texture->Height());
  // The ratio is width over height and must be above zero. A 400 by 200 texture at ratio 1 has 200
  // columns too many, so the crop starts at x 100 and is 200 by 200. At 200 by 400 the excess is
  // -200, so the rows are cut instead: ey is 200 and the crop starts at y 100.
  float ex = w - h * ratio;
  float ey = 0;
  if (ex < 0) {
    ex = 0;
    ey = h - w / ratio;
  }
  const engine::Rect crop{ex / 2, ey / 2, w - ex, h - ey};
  // Pixels per unit follow from the wanted width: a crop 200 pixels wide shown 4 units wide needs
  // 50. worldSize must not be zero.
  return engine::Sprite::Create(texture, crop, {0.5f, 0.5f}, crop.width / worldSize);
}

// Only the note goes; the cache's download is not stopped. A load started with
// allowMultipleInstances still delivers its picture.
void ImageHelper::CancelLoadImage(engine::SceneObject* target) {
  if (target) lastRequestedURLS().erase(target->Token().get());
}

void ImageHelper::CancelLoadImage(const std::string& url) {
  // The cache knows the picture by its transformed URL if it was loaded that way, so the same
  // change is needed to find it.
  const std::string transformed = AppConfig::TransformImageURL(url);
  if (CacheManager::HasInstance())
    if (CacheManager* cache = CacheManager::Instance()) cache->CancelResource(transformed);
}

void ImageHelper::UnloadImage(const std::string& imageURL) {
  // Gets the plain URL, because CancelLoadImage transforms it itself; passing the transformed one
  // would apply the change twice.
  CancelLoadImage(imageURL);
  if (CacheManager::HasInstance())
    if (CacheManager* cache = CacheManager::Instance())
      cache->RemoveResourceFromCacheOnly(AppConfig::TransformImageURL(imageURL));
}

// Reads and decodes on the calling thread and returns the result directly, so a large picture
// holds up the caller.
std::shared_ptr<engine::Sprite> ImageHelper::LoadSpriteFromPath(const std::string& path, float pixelsPerUnit,
                                                                SpriteMeshType /*meshType*/) {
  auto bytes = engine::Files::ReadBytes(path);
  if (!bytes) return nullptr;
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  if (!texture->LoadImage(*bytes)) return nullptr;
  // The size is read after decoding; the 2 by 2 texture above is only a start value.
  return engine::Sprite::Create(
      texture, engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
      {0.0f, 0.0f}, pixelsPerUnit);
}

}  // namespace vta
