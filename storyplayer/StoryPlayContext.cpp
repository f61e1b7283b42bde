/*
 * Keeps the current play context in one static slot, which SetCurrent replaces whole and engine
 * shutdown empties.
 */
#include "storyplayer/StoryPlayContext.h"

#include "engine/core/Engine.h"
#include "storyplayer/StoryResources.h"

namespace vta {
namespace {

std::shared_ptr<const StoryPlayContext>& Slot() {
  static std::shared_ptr<const StoryPlayContext> current;
  return current;
}

}  // namespace

const StoryPlayContext& StoryPlayContext::Current() {
  static const StoryPlayContext fallback;
  const auto& current = Slot();
  // The reference points into the slot's object, so don't keep it across SetCurrent, which may
  // free that object.
  return current ? *current : fallback;
}

void StoryPlayContext::SetCurrent(std::shared_ptr<const StoryPlayContext> context) {
  static const bool resetAtShutdown = [] {
    engine::Engine::AtShutdown([] { Slot().reset(); });
    return true;
  }();
  (void)resetAtShutdown;
  Slot() = std::move(context);
}

StoryLanguage CurrentStoryDisplayLanguage() { return StoryPlayContext::Current().Language; }

}  // namespace vta
