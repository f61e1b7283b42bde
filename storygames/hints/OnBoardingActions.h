#pragma once
// The completion actions of the first-time hints and the hint store's refresh event, all on the story
// player's dispatcher.

#include "framework/Flux/FluxInterfaces.h"

namespace vta {

class ONBOARDING_JIGSAW_PIECE : public Flux::IFluxAction {};
class ONBOARDING_SLIDE_PIECE : public Flux::IFluxAction {};
class ONBOARDING_BRUSH_SELECTED : public Flux::IFluxAction {};
class ONBOARDING_BRUSH_STROKE : public Flux::IFluxAction {};
class ONBOARDING_ARKANOID_START : public Flux::IFluxAction {};
class ONBOARDING_BUCKET_START : public Flux::IFluxAction {};
class ONBOARDING_MEMORY_SEL_FIRST : public Flux::IFluxAction {};
class ONBOARDING_MEMORY_SEL_SECOND : public Flux::IFluxAction {};
class ONBOARDING_WHAC_WHACKED : public Flux::IFluxAction {};

// Emitted after every completion action, also when its hint was completed already.
class OnBordingStateChanged : public Flux::IFluxEvent {};

}  // namespace vta
