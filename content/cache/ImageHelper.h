#pragma once
// Pictures from URLs onto sprites, UI images and raw images, through the resource cache as textures. A
// placeholder ("loading image") may be shown first; a late answer for a scene object that has asked for
// another picture meanwhile (a recycled list cell) is dropped. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class SceneObject;
class Texture2D;
class Sprite;
class SpriteRenderer;
class Image;
class RawImage;
}  // namespace engine

namespace vta {

enum class SpriteMeshType { FullRect = 0, Tight = 1 };

class ImageHelper {
 public:
  using OnTextureUpdateCallback = std::function<void(std::shared_ptr<engine::Texture2D> texture)>;
  using OnTextureFailedToLoad = std::function<void()>;
  using OnSpriteLoaded = std::function<void()>;
  using OnLoadComplete = std::function<void()>;
  using OnSpriteCallback = std::function<void(std::shared_ptr<engine::Sprite> sprite)>;

  static void LoadImage(engine::SceneObject* target, std::string imageURL, const std::optional<std::string>& loadingImageURL,
                        OnTextureUpdateCallback onUpdate, OnTextureFailedToLoad onFailed, bool allowTransformURL,
                        bool allowMultipleInstances);
  static void LoadSprite(engine::SpriteRenderer* target, const std::string& imageURL, OnSpriteLoaded onLoaded,
                         OnTextureFailedToLoad onFail, const std::optional<std::string>& loadingImageURL,
                         SpriteMeshType meshType, std::optional<engine::Vector2> pivot, float pixelsPerUnit,
                         bool allowTransformURL);
  static void LoadSpriteIntoImage(engine::Image* target, const std::string& imageURL,
                                  const std::optional<std::string>& loadingImageURL, SpriteMeshType meshType,
                                  OnLoadComplete onComplete);
  static void LoadIntoRawImage(engine::RawImage* target, const std::string& imageURL,
                               const std::optional<std::string>& loadingImageURL, const std::string& name,
                               OnLoadComplete onComplete);
  static void LoadSpriteToFit(engine::SceneObject* target, float ratio, float worldSize, const std::string& imageURL,
                              const std::optional<std::string>& loadingImageURL, OnSpriteCallback onSprite,
                              OnTextureFailedToLoad onFailed);
  // The centred crop of the texture to the aspect `ratio`, `worldSize` units wide, pivot in the middle.
  static std::shared_ptr<engine::Sprite> GetSpriteToFit(const std::shared_ptr<engine::Texture2D>& texture, float ratio,
                                                        float worldSize);
  // Forgets the target's last requested URL, so that the answer under way is dropped.
  static void CancelLoadImage(engine::SceneObject* target);
  // Cancels the cache's download of the (transformed) URL, when the cache exists.
  static void CancelLoadImage(const std::string& url);
  static void UnloadImage(const std::string& imageURL);
  // A sprite over a PNG or JPEG file with its pivot at the lower-left corner; null when the file is missing
  // or does not decode.
  static std::shared_ptr<engine::Sprite> LoadSpriteFromPath(const std::string& path, float pixelsPerUnit,
                                                            SpriteMeshType meshType);

  // The URL last requested per target, and how many targets have one (test support).
  static std::optional<std::string> LastRequestedURL(const engine::SceneObject* target);
  static size_t TrackedTargetCount();

 private:
  // Keyed by the target's life token, which the entry keeps, so a new object can never take over the entry
  // of a destroyed one; entries of destroyed targets are dropped.
  struct Request {
    std::shared_ptr<engine::LifeToken> token;
    std::string url;
  };
  using RequestMap = std::map<const engine::LifeToken*, Request>;
  static RequestMap& lastRequestedURLS();
  static void ForgetDestroyedTargets();
};

}  // namespace vta
