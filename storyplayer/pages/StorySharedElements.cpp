/*
 * Turns the pictures a story supplies for its Next, Previous and Close buttons into page elements.
 * Build runs one helper three times, varying only the picture, the corner and the tap action; a
 * missing picture yields none, so each optional must be tested before use.
 */
#include "storyplayer/pages/StorySharedElements.h"

#include "engine/media/images/Sprite.h"

namespace vta {
namespace {

std::optional<StoryElement> ButtonElement(const Story& story, const StoryImageResource& picture,
                                          StoryElementTransform (*corner)(int), StoryAction onTap) {
  if (picture.IsEmpty()) return std::nullopt;
  const auto sprite = picture.MainSprite();
  // A picture without a main sprite counts as width 0 and gets an inset of 20. With a sprite 200
  // wide the inset is 200 / 2 + 20 = 120.
  const int width = sprite ? static_cast<int>(sprite->GetRect().width) : 0;
  StoryElement button = StoryElement::Empty();
  button.BackgroundImage = picture;
  button.Transform = corner(width / 2 + 20);
  button.OnTapAction = onTap;
  StoryAnimationEffect press = StoryAnimationEffect::OnTouchDownDefaultAnimation();
  press.Sound = story.ButtonClickSound;
  button.AddAnimationToList(press, StoryTriggerType::OnTouchDown);
  button.AddAnimationToList(StoryAnimationEffect::OnTouchUpDefaultAnimation(), StoryTriggerType::OnTouchUp);
  return button;
}

}  // namespace

StorySharedElements StorySharedElements::Build(const Story& story) {
  StorySharedElements shared;
  shared.NextButtonElement =
      ButtonElement(story, story.NextButton, &StoryElementTransform::BottomRight, StoryAction::GoToNextPage());
  shared.PreviousButtonElement =
      ButtonElement(story, story.PreviousButton, &StoryElementTransform::BottomLeft, StoryAction::GoToPreviousPage());
  shared.CloseButtonElement =
      ButtonElement(story, story.CloseButton, &StoryElementTransform::TopRight, StoryAction::ExitStory());
  return shared;
}

}  // namespace vta
