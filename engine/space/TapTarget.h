#pragma once
// A component whose object takes taps on its collider through its owner's own ray from the main camera
// (a picture on the play room's wall), not through the event system. The screen check judges such an
// object as it judges a button: seen whole, large enough, and what a tap at its middle reaches.

namespace engine {

class ITapTarget {
 public:
  virtual ~ITapTarget() = default;
};

}  // namespace engine
