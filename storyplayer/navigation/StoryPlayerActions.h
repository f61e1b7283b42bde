#pragma once
// The story player's navigation actions, dispatched on the story player's dispatcher. The load-story
// action is in STORYPLAYER_LOAD_STORY.h.

#include <string>

#include "framework/Flux/FluxInterfaces.h"

namespace vta {

// The story-wide resources are loaded.
class STORYPLAYER_FINISH_LOAD_REQ_RES : public Flux::IFluxAction {};

// The first page's resources are loaded.
class STORYPLAYER_FINISH_LOAD_FIRST_PAGE : public Flux::IFluxAction {};

// Go to a page by index.
class STORYPLAYER_START_LOAD_PAGE : public Flux::IFluxAction {
 public:
  explicit STORYPLAYER_START_LOAD_PAGE(int pageIndex) : PageIndex(pageIndex) {}
  int PageIndex = 0;
};

// Go to the first page with this id.
class STORYPLAYER_START_LOAD_PAGE_BY_ID : public Flux::IFluxAction {
 public:
  explicit STORYPLAYER_START_LOAD_PAGE_BY_ID(std::string pageId) : PageID(std::move(pageId)) {}
  std::string PageID;
};

// A later page's resources are loaded.
class STORYPLAYER_FINISH_LOAD_PAGE : public Flux::IFluxAction {};

class STORYPLAYER_EXIT_STORY : public Flux::IFluxAction {};

// A milestone page was reached.
class STORYPROGRESS_REACHED_MILESTONE_PAGE : public Flux::IFluxAction {
 public:
  explicit STORYPROGRESS_REACHED_MILESTONE_PAGE(int milestone) : Milestone(milestone) {}
  int Milestone = 0;
};

}  // namespace vta
