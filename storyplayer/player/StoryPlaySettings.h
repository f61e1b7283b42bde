#pragma once
// What a play starts with: the language, the host's callbacks and the create-your-own-story inputs.

#include <memory>

#include "storyplayer/cyos/StoryCustomization.h"
#include "storyplayer/model/StoryLanguage.h"
#include "storyplayer/player/StoryPlayerEventHandler.h"

namespace vta {


class StoryPlaySettings {
 public:
  // Creates a default event handler.
  StoryPlaySettings() : EventHandler(std::make_shared<StoryPlayerEventHandler>()) {}

  StoryLanguage Language = StoryLanguage::English;
  std::shared_ptr<StoryPlayerEventHandler> EventHandler;
  // Null: unset.
  std::shared_ptr<vta::MyOwnStorySettings> MyOwnStorySettings;
};

}  // namespace vta
