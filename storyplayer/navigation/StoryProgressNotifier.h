#pragma once
// Records milestones: when a page change or the first page load shows a milestone page, dispatches
// the reached-milestone action. A page reload never counts.

#include "framework/Flux/FluxBaseRenderer.h"
#include "storyplayer/navigation/StoryNavigationStore.h"

namespace vta {

class StoryProgressNotifier : public Flux::FluxStoreRenderer<StoryNavigationStore> {
 public:
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
