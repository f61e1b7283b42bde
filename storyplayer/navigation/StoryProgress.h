#pragma once
// A reader's progress in one story: the milestones (pages) reached so far.
// JSON form: {"MilestonesReached": [{"PageIndex": 3}, ...]}.

#include <optional>
#include <vector>

#include "engine/io/Json.h"

namespace vta {

struct StoryMilestone {
  int PageIndex = 0;

  // The milestone of a progress that has none.
  static const StoryMilestone NoMilestone;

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

  // A missing list counts as empty.
  bool ReachedMilestone(int pageIndex) const {
    if (!MilestonesReached) return false;
    for (const auto& milestone : *MilestonesReached)
      if (milestone.PageIndex == pageIndex) return true;
    return false;
  }
  // Appends without a duplicate check; creates a missing list.
  void AddMilestone(int pageIndex) {
    if (!MilestonesReached) MilestonesReached.emplace();
    MilestonesReached->push_back({pageIndex});
  }
  // The highest page reached (of equal ones, the later); NoMilestone when there is none.
  StoryMilestone LastMilestoneReached() const {
    StoryMilestone last = StoryMilestone::NoMilestone;
    if (!MilestonesReached || MilestonesReached->empty()) return last;
    last = MilestonesReached->front();
    for (const auto& milestone : *MilestonesReached)
      if (milestone.PageIndex >= last.PageIndex) last = milestone;
    return last;
  }

  bool operator==(const StoryProgress&) const = default;
  VTA_FIELDS(MilestonesReached)
};

inline const StoryMilestone StoryMilestone::NoMilestone{-1};

}  // namespace vta
