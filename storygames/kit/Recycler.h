#pragma once
// The games' second reuse bin is the toolkit's: objects parked per template under an inactive bin and
// handed out oldest first, with a periodic trim of each bin to its capacity.

#include "framework/Toolkit/containers/VTRecycler.h"

namespace vta {

using Recycler = VTRecycler;

}  // namespace vta
