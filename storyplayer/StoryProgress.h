#pragma once
// A reader's progress in one story: the milestones (pages) reached so far.
// JSON form: {"MilestonesReached": [{"PageIndex": 3}, ...]}.

#include <optional>
#include <vector>

#include "engine/io/Json.h"

namespace vta {

struct StoryMilestone {
  int PageIndex = 0;

  bool operator==(const StoryMilestone&) const = default;
  VTA_FIELDS(PageIndex)
};

class StoryProgress {
 public:
  // The plain constructor leaves the milestone list missing; Empty() gives one with an empty list.
  StoryProgress() = default;
  static StoryProgress Empty() {
    StoryProgress progress;
    progress.MilestonesReached.emplace();
    return progress;
  }

  std::optional<std::vector<StoryMilestone>> MilestonesReached;

  bool operator==(const StoryProgress&) const = default;
  VTA_FIELDS(MilestonesReached)
};

}  // namespace vta
