/*
 * Keeps the current play context in a slot of the engine's state; the slot shares ownership, while
 * Current only lends a reference.
 */
#include "storyplayer/player/StoryPlayContext.h"

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {
namespace {

struct CurrentContext {
  std::shared_ptr<const StoryPlayContext> current;
};

std::shared_ptr<const StoryPlayContext>& Slot() { return engine::EngineState<CurrentContext>().current; }

}  // namespace

const StoryPlayContext& StoryPlayContext::Current() {
  // Also returned after SetCurrent is given null, so Current has an object to refer to in either
  // case.
  static const StoryPlayContext fallback;
  const auto& current = Slot();
  return current ? *current : fallback;
}

// Drops the slot's share of the old context, so do not keep a reference from Current across this
// call.
void StoryPlayContext::SetCurrent(std::shared_ptr<const StoryPlayContext> context) {
  Slot() = std::move(context);
}

StoryLanguage CurrentStoryDisplayLanguage() { return StoryPlayContext::Current().Language; }

}  // namespace vta
