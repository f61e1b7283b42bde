#pragma once
// The drawing activities, as the host interface names them.

namespace VTExternal {

enum class DrawingCategory : int { Magic = 0, Photography = 1, Free = 2, Animated = 3, Physics = 4 };

}  // namespace VTExternal
