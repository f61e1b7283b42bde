#pragma once
// Animation-event relays of the tie-in and SurpriseLand animations: the toolkit's AnimationEventListener
// (an animation event calls ExecuteAction(i), which invokes the i-th event list; an index outside the list,
// or an entry left empty, does nothing).

#include "framework/Toolkit/effects/AnimationEventListener.h"

namespace vta {

// The relay of the tie-in animations.
class TieInAnimationEventListener : public AnimationEventListener {};
// The relay of SurpriseLand's animations.
class SLAnimationEventListener : public AnimationEventListener {};

}  // namespace vta
