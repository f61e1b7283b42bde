#pragma once
// Screen orientations as the app names them (content descriptors store them as integers).

namespace engine {

enum class ScreenOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

}  // namespace engine
