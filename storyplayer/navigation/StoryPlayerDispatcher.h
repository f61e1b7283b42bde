#pragma once
// The story player's own dispatcher; its stores see the story player's actions only.

#include "framework/Flux/FluxDispatcher.h"

namespace vta {

class StoryPlayerDispatcher : public Flux::FluxDispatcher<StoryPlayerDispatcher> {};

}  // namespace vta
