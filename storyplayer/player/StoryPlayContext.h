#pragma once
// The context of the play in progress: display language, the host's callbacks, the create-your-own-story
// inputs and the delegates through which a story type changes the player's behaviour. One current
// instance, set when a story is rendered and read everywhere in the player.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "storyplayer/model/StoryLanguage.h"
#include "storyplayer/player/StoryPlaySettings.h"
#include "storyplayer/player/StoryPlayerEventHandler.h"

namespace vta {

struct StoryAction;
struct StoryAnimationEffect;
class StoryAnimationEffectRenderer;
class StoryElementRenderer;
class StoryImageResource;
class StoryPage;
class StoryPageLoadOperation;
class StorySharedFontCache;

enum class StoryNavigationDelegateResponse { Stop = 0, Proceed = 1 };

// Asked before a page starts loading and before an action is performed; Stop drops the request.
class IStoryNavigationDelegate {
 public:
  virtual ~IStoryNavigationDelegate() = default;
  virtual StoryNavigationDelegateResponse WillStartLoadingPage(int pageIndex) = 0;
  virtual StoryNavigationDelegateResponse WillPerformAction(const StoryAction& action) = 0;
};

class IStoryPageRendererDelegate {
 public:
  virtual ~IStoryPageRendererDelegate() = default;
  // False keeps the page empty.
  virtual bool WillRenderPage(const StoryPage& page) = 0;
  virtual bool ShouldPageNavigationButtonsStartHidden(const StoryPage& page) = 0;
  virtual void DidAddElementRendererToPage(StoryElementRenderer& elementRenderer, const StoryPage& page) = 0;
};

class IStoryTextRendererDelegate {
 public:
  virtual ~IStoryTextRendererDelegate() = default;
  // The text to show instead, or none to show it unchanged.
  virtual std::optional<std::string> WillRenderText(const std::string& originalText) = 0;
};

class IStoryImageResourceRendererDelegate {
 public:
  virtual ~IStoryImageResourceRendererDelegate() = default;
  // True: `alternative` is shown instead of the picture.
  virtual bool ShouldRenderAlternativeImageResource(const StoryPage& page, const StoryImageResource& imageResource,
                                                    const StoryImageResource*& alternative) = 0;
};

class IStoryPlayerPageLoaderDelegate {
 public:
  virtual ~IStoryPlayerPageLoaderDelegate() = default;
  // True: `operation` loads the page instead of the player's own loading.
  virtual bool UseCustomPageLoadOperation(const StoryPage& page, StorySharedFontCache& fontCache,
                                          std::shared_ptr<StoryPageLoadOperation>& operation) = 0;
  virtual bool UseCustomPagePreloadOperation(const StoryPage& page, StorySharedFontCache& fontCache,
                                             std::shared_ptr<StoryPageLoadOperation>& operation) = 0;
};

class IStoryAnimationEffectRendererDelegate {
 public:
  virtual ~IStoryAnimationEffectRendererDelegate() = default;
  // False: the delegate takes the effect over and calls performCallback itself.
  virtual bool WillPerformAnimationEffect(StoryAnimationEffectRenderer& animationEffectRenderer,
                                          const StoryAnimationEffect& effect, std::function<void()> performCallback) = 0;
};

// The delegate of ordinary stories: changes nothing and never stops anything.
class StoryPlayerDefaultDelegate : public IStoryAnimationEffectRendererDelegate,
                                   public IStoryNavigationDelegate,
                                   public IStoryPageRendererDelegate,
                                   public IStoryTextRendererDelegate,
                                   public IStoryImageResourceRendererDelegate,
                                   public IStoryPlayerPageLoaderDelegate {
 public:
  StoryNavigationDelegateResponse WillStartLoadingPage(int) override { return StoryNavigationDelegateResponse::Proceed; }
  StoryNavigationDelegateResponse WillPerformAction(const StoryAction&) override {
    return StoryNavigationDelegateResponse::Proceed;
  }
  bool WillRenderPage(const StoryPage&) override { return true; }
  bool ShouldPageNavigationButtonsStartHidden(const StoryPage&) override { return false; }
  void DidAddElementRendererToPage(StoryElementRenderer&, const StoryPage&) override {}
  std::optional<std::string> WillRenderText(const std::string&) override { return std::nullopt; }
  bool ShouldRenderAlternativeImageResource(const StoryPage&, const StoryImageResource&,
                                            const StoryImageResource*& alternative) override {
    alternative = nullptr;
    return false;
  }
  bool UseCustomPageLoadOperation(const StoryPage&, StorySharedFontCache&,
                                  std::shared_ptr<StoryPageLoadOperation>& operation) override {
    operation.reset();
    return false;
  }
  bool UseCustomPagePreloadOperation(const StoryPage&, StorySharedFontCache&,
                                     std::shared_ptr<StoryPageLoadOperation>& operation) override {
    operation.reset();
    return false;
  }
  bool WillPerformAnimationEffect(StoryAnimationEffectRenderer&, const StoryAnimationEffect&,
                                  std::function<void()>) override {
    return true;
  }

  // All six slots of a play context set to one delegate object.
  template <class Context>
  static void FillSlots(Context& context, const std::shared_ptr<StoryPlayerDefaultDelegate>& delegate) {
    context.AnimationEffectRendererDelegate = delegate;
    context.NavigationDelegate = delegate;
    context.PageRendererDelegate = delegate;
    context.TextRendererDelegate = delegate;
    context.ImageRendererDelegate = delegate;
    context.PageLoaderDelegate = delegate;
  }
};

// What a create-your-own story is played with: the choices handed in (a new empty record unless the
// host gives some), the perspective (None unless a create-your-own story's settings give one), the
// child's avatar and surprise.
struct MyOwnStoryContext {
  std::shared_ptr<StoryChoicesResults> ChoicesMade = std::make_shared<StoryChoicesResults>();
  MyOwnStoryPerspective CurrentPerspective = MyOwnStoryPerspective::None;
  MyOwnStoryAvatar Avatar;
  MyOwnStorySurprise Surprise;
};

struct StoryPlayContext {
  StoryLanguage Language = StoryLanguage::English;
  std::shared_ptr<StoryPlayerEventHandler> EventHandler = std::make_shared<StoryPlayerEventHandler>();
  std::shared_ptr<vta::MyOwnStorySettings> MyOwnStorySettings;
  // The create-your-own-story part of the play (built when the story is rendered).
  MyOwnStoryContext MyOwnStory;
  // The address the story's relative resource addresses are resolved against.
  std::string BaseURL;
  // The six delegate slots; a new context has the default delegate in each.
  std::shared_ptr<IStoryAnimationEffectRendererDelegate> AnimationEffectRendererDelegate;
  std::shared_ptr<IStoryNavigationDelegate> NavigationDelegate;
  std::shared_ptr<IStoryPageRendererDelegate> PageRendererDelegate;
  std::shared_ptr<IStoryTextRendererDelegate> TextRendererDelegate;
  std::shared_ptr<IStoryImageResourceRendererDelegate> ImageRendererDelegate;
  std::shared_ptr<IStoryPlayerPageLoaderDelegate> PageLoaderDelegate;

  StoryPlayContext() { StoryPlayerDefaultDelegate::FillSlots(*this, std::make_shared<StoryPlayerDefaultDelegate>()); }

  // The play in progress; a default context before the first story is rendered.
  static const StoryPlayContext& Current();
  static void SetCurrent(std::shared_ptr<const StoryPlayContext> context);
};

}  // namespace vta
