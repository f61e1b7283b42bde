/*
 * Feeds milestone pages back to the navigation store as actions, leaving the store to drop
 * repeats; the plain refreshes and page reloads are filtered out first.
 */
#include "storyplayer/navigation/StoryProgressNotifier.h"

#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

void StoryProgressNotifier::Refresh(Flux::EventPtr refreshEvent) {
  if (!Flux::Is<PageChanged>(refreshEvent) && !Flux::Is<FirstPageLoaded>(refreshEvent)) return;
  const StoryPage* page = StoryNavigationStore::Instance()->CurrentPage();
  if (page && page->IsMilestone)
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPROGRESS_REACHED_MILESTONE_PAGE>(page->Index));
}

}  // namespace vta
