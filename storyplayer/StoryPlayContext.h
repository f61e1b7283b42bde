#pragma once
// The context of the play in progress: display language, the host's callbacks, the create-your-own-story
// inputs and the delegates through which a story type changes the player's behaviour. One current
// instance, set when a story is rendered and read everywhere in the player.

#include <memory>
#include <string>

#include "storyplayer/StoryLanguage.h"
#include "storyplayer/StoryPlaySettings.h"
#include "storyplayer/StoryPlayerEventHandler.h"

namespace vta {

struct StoryAction;

enum class StoryNavigationDelegateResponse { Stop = 0, Proceed = 1 };

// Asked before a page starts loading and before an action is performed; Stop drops the request.
class IStoryNavigationDelegate {
 public:
  virtual ~IStoryNavigationDelegate() = default;
  virtual StoryNavigationDelegateResponse WillStartLoadingPage(int pageIndex) = 0;
  virtual StoryNavigationDelegateResponse WillPerformAction(const StoryAction& action) = 0;
};

// The delegate of ordinary stories: never stops anything.
class StoryPlayerDefaultDelegate : public IStoryNavigationDelegate {
 public:
  StoryNavigationDelegateResponse WillStartLoadingPage(int) override { return StoryNavigationDelegateResponse::Proceed; }
  StoryNavigationDelegateResponse WillPerformAction(const StoryAction&) override {
    return StoryNavigationDelegateResponse::Proceed;
  }
};

struct StoryPlayContext {
  StoryLanguage Language = StoryLanguage::English;
  std::shared_ptr<StoryPlayerEventHandler> EventHandler = std::make_shared<StoryPlayerEventHandler>();
  std::shared_ptr<MyOwnStoryInputs> MyOwnStorySettings;
  // The address the story's relative resource addresses are resolved against.
  std::string BaseURL;
  std::shared_ptr<IStoryNavigationDelegate> NavigationDelegate = std::make_shared<StoryPlayerDefaultDelegate>();

  // The play in progress; a default context before the first story is rendered.
  static const StoryPlayContext& Current();
  static void SetCurrent(std::shared_ptr<const StoryPlayContext> context);
};

}  // namespace vta
