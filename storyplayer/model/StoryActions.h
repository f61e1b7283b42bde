#pragma once
// The story document's records that say what happens on a page: actions, the triggers that start them
// or an animation, and the animation effects.

#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

enum class StoryActionType {
  None = 0,
  GoToPage = 1,
  GoToNextPage = 2,
  GoToPreviousPage = 3,
  OpenVideo = 4,
  ExitStory = 5,
  ReloadPage = 6,
  OpenAr = 7,
};
const char* ToString(StoryActionType type);

struct StoryAction {
  StoryActionType Type = StoryActionType::None;
  // Target page index of a GoToPage action; below 0: go by ToPage.PageId.
  int Page = -1;
  StoryPageRef ToPage;
  std::string VideoURL;

  // Ready-made actions.
  static StoryAction Of(StoryActionType type, int page = -1) {
    StoryAction action;
    action.Type = type;
    action.Page = page;
    return action;
  }
  static StoryAction GoToNextPage() { return Of(StoryActionType::GoToNextPage); }
  static StoryAction GoToPreviousPage() { return Of(StoryActionType::GoToPreviousPage); }
  static StoryAction ExitStory() { return Of(StoryActionType::ExitStory); }
  static StoryAction ReloadPage() { return Of(StoryActionType::ReloadPage); }
  static StoryAction None() { return {}; }
  static StoryAction GoToPage(int pageIndex) { return Of(StoryActionType::GoToPage, pageIndex); }

  // Asks the navigation delegate first (unless ignoreDelegate), then does what the type says: page
  // requests and leaving go to the story player's dispatcher, OpenAr to the host, OpenVideo to the system.
  void Perform(bool ignoreDelegate = false) const;

  bool IsValid() const { return Type != StoryActionType::None; }
  std::string ToString() const { return vta::ToString(Type); }

  // A page id given beside a page index wins.
  void OnAfterDeserialize() {
    if (Type == StoryActionType::GoToPage && !ToPage.PageId.empty()) Page = -1;
  }
  VTA_FIELDS(Type, Page, ToPage, VideoURL)
};

enum class StoryTriggerType {
  None = 0,
  OnEnterPage = 1,
  OnClick = 2,
  OnTouchDown = 3,
  OnTouchUp = 4,
  OnSiblingElementFinishedAnimating = 5,
  OnToyPresent = 6,
};

struct StoryTrigger {
  StoryTriggerType Type = StoryTriggerType::None;
  int Delay = 0;
  StorySiblingElementRef SiblingElement;

  static const StoryTrigger OnTap;
  static const StoryTrigger OnToy;

  float DelayInSeconds() const { return static_cast<float>(Delay) / 1000.0f; }
  VTA_FIELDS(Type, Delay, SiblingElement)
};
inline const StoryTrigger StoryTrigger::OnTap{StoryTriggerType::OnClick, 0, {}};
inline const StoryTrigger StoryTrigger::OnToy{StoryTriggerType::OnToyPresent, 0, {}};

struct StoryTriggeredAction {
  StoryTrigger Trigger;
  StoryAction Action;
  VTA_FIELDS(Trigger, Action)
};

enum class StoryAnimationEffectType {
  None = 0,
  Pop = 1,
  Fade = 2,
  MoveFromLeft = 3,
  MoveFromTop = 4,
  MoveFromRight = 5,
  MoveFromBottom = 6,
  Scale = 7,
  CharByChar = 8,
  Rotate = 9,
  MoveBy = 10,
};

// Easing curves by their integer in the document.
enum class StoryEase {
  Unset = 0, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
  InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

enum class StoryLoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

struct StoryAnimationEffect {
  StoryAnimationEffectType Type = StoryAnimationEffectType::None;
  int Delay = 0;
  StoryAudioResource Sound;
  int Duration = 300;
  float Value = 0;
  bool Loop = false;
  bool UseSpeedInsteadOfDuration = false;
  float Speed = 10;
  StoryGameElementVector Move;
  StoryEase Ease = StoryEase::OutQuad;
  StoryLoopType LoopType = StoryLoopType::Restart;

  // Pop and CharByChar follow the player's own fixed curve.
  bool CanCustomizeEase() const {
    return Type != StoryAnimationEffectType::Pop && Type != StoryAnimationEffectType::CharByChar;
  }
  float DelayInSeconds() const { return static_cast<float>(Delay) / 1000.0f; }
  float DurationInSeconds() const { return static_cast<float>(Duration) / 1000.0f; }

  // The shared buttons' press and release effects; the buttons give the press its click sound.
  static const StoryAnimationEffect& OnTouchDownDefaultAnimation();
  static const StoryAnimationEffect& OnTouchUpDefaultAnimation();

  VTA_FIELDS(Type, Delay, Sound, Duration, Value, Loop, UseSpeedInsteadOfDuration, Speed, Move, Ease, LoopType)
};

struct StoryTriggeredAnimationEffect {
  StoryTrigger Trigger;
  StoryAnimationEffect Animation;
  VTA_FIELDS(Trigger, Animation)
};

}  // namespace vta
