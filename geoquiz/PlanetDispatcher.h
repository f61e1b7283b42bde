#pragma once
// The quiz's own dispatcher, separate from the app's.

#include "framework/Flux/FluxDispatcher.h"

namespace vta::Planet {

class PlanetDispatcher : public Flux::FluxDispatcher<PlanetDispatcher> {};

}  // namespace vta::Planet
