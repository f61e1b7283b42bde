/*
 * Maps the story document's image, sound and text records field by field onto the types the
 * mini-games take.
 */
#include "storygames/kit/StoryConversionExtensions.h"

namespace vta::StoryConversionExtensions {

std::shared_ptr<engine::Sprite> ToSprite(const StoryImageResource& image) { return image.MainSprite(); }

std::shared_ptr<AnimatedSprite> ToAnimatedSprite(const StoryImageResource& image) {
  auto animation = std::make_shared<AnimatedSprite>();
  animation->SpriteList = image.Sprites;
  // The sheet's animation data is read only for a spritesheet; a plain picture gets delay 0
  // whatever its Animation holds.
  animation->Delay = image.IsSpritesheet ? image.Animation.DelayInSeconds() : 0.0f;
  return animation;
}

std::shared_ptr<engine::AudioClip> ToAudioClip(const StoryAudioResource& sound) { return sound.Clip; }

// Leaves DefaultText at its initial value, as a style carries no text; the StoryText overload
// calls this one and then fills it in.
GameTextAttributes ToGameTextAttributes(const StoryTextAttributes& style) {
  GameTextAttributes attributes;
  attributes.TextFont = style.Font().FontAsset;
  attributes.FontSize = style.FontSize();
  attributes.BestFitMinSize = style.MinSize();
  attributes.BestFitMaxSize = style.MaxSize();
  attributes.TextColor = style.Color().Color;
  return attributes;
}

GameTextAttributes ToGameTextAttributes(const StoryText& text) {
  GameTextAttributes attributes = ToGameTextAttributes(text.Attributes());
  attributes.DefaultText = text.String();
  return attributes;
}

}  // namespace vta::StoryConversionExtensions
