#include <memory>

#include "engine/device/playback/FullScreenMovie.h"
#include "engine/device/system/Application.h"
#include "storyplayer/model/StoryActions.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {
namespace {

void RequestPage(int index) {
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_START_LOAD_PAGE>(index));
}

}  // namespace

void StoryAction::Perform(bool ignoreDelegate) const {
  const StoryPlayContext& context = StoryPlayContext::Current();
  if (!ignoreDelegate && context.NavigationDelegate &&
      context.NavigationDelegate->WillPerformAction(*this) == StoryNavigationDelegateResponse::Stop)
    return;
  switch (Type) {
    case StoryActionType::None:
      break;
    case StoryActionType::GoToPage:
      if (Page >= 0)
        RequestPage(Page);
      else
        StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_START_LOAD_PAGE_BY_ID>(ToPage.PageId));
      break;
    case StoryActionType::GoToNextPage:
      RequestPage(StoryNavigationStore::Instance()->CurrentPageIndex + 1);
      break;
    case StoryActionType::GoToPreviousPage:
      RequestPage(StoryNavigationStore::Instance()->CurrentPageIndex - 1);
      break;
    case StoryActionType::OpenVideo: {
      // An address beginning with "/" lies beside the story, as its resources do; a local one is played
      // from its file.
      std::string url = VideoURL;
      if (!url.empty() && url.front() == '/' && !context.BaseURL.empty())
        url = (context.BaseURL.back() == '/' ? context.BaseURL.substr(0, context.BaseURL.size() - 1) : context.BaseURL) + url;
      if (url.rfind("file://", 0) == 0) url = url.substr(7);
      // On the phone the clip plays in the full-screen movie player and the story carries on under it; a
      // child's tap never leaves the app for whatever address the story holds.
      if (engine::Application::Platform() == engine::RuntimePlatform::Android ||
          engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer)
        engine::FullScreenMovie::Play(url);
      else
        engine::Application::OpenURL(url);
      break;
    }
    case StoryActionType::ExitStory:
      StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_EXIT_STORY>());
      break;
    case StoryActionType::ReloadPage:
      RequestPage(StoryNavigationStore::Instance()->CurrentPageIndex);
      break;
    case StoryActionType::OpenAr:
      if (context.EventHandler) context.EventHandler->RaiseOpenAr();
      break;
  }
}

}  // namespace vta
