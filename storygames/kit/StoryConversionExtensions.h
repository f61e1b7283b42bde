#pragma once
// The story document's records turned into what the mini-games take: sprites, frame animations, clips,
// text styles and 2-D vectors. Used by every game section's parameter builder once the page's
// resources are loaded.

#include <memory>

#include "engine/math/Math.h"
#include "storygames/kit/AnimatedSprite.h"
#include "storygames/kit/GameTextAttributes.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta::StoryConversionExtensions {

// The main sprite (null when nothing is loaded).
std::shared_ptr<engine::Sprite> ToSprite(const StoryImageResource& image);
// All loaded frames; the delay is the sheet's frame delay in seconds (0 for a picture without a sheet).
std::shared_ptr<AnimatedSprite> ToAnimatedSprite(const StoryImageResource& image);
std::shared_ptr<engine::AudioClip> ToAudioClip(const StoryAudioResource& sound);
// The effective values of the style along its fallbacks.
GameTextAttributes ToGameTextAttributes(const StoryTextAttributes& style);
// The same from the text's style, with the text in the current language as DefaultText.
GameTextAttributes ToGameTextAttributes(const StoryText& text);
inline engine::Vector2 ToVector2(const StoryGameElementSize& size) { return {size.Width, size.Height}; }
inline engine::Vector2 ToVector2(const StoryGameElementVector& vector) { return {vector.x, vector.y}; }

// The optional forms: null when the document leaves the resource out.
inline std::shared_ptr<engine::Sprite> ToSpriteIfGiven(const StoryImageResource& image) {
  return image.IsEmpty() ? nullptr : ToSprite(image);
}
inline std::shared_ptr<AnimatedSprite> ToAnimatedSpriteIfGiven(const StoryImageResource& image) {
  return image.IsEmpty() ? nullptr : ToAnimatedSprite(image);
}
inline std::shared_ptr<engine::AudioClip> ToAudioClipIfGiven(const StoryAudioResource& sound) {
  return sound.IsEmpty() ? nullptr : ToAudioClip(sound);
}

}  // namespace vta::StoryConversionExtensions
