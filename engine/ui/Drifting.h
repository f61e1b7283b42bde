#pragma once
// A component of a picture that moves by itself along its own path across the screen (a bubble rising
// into view and out of it): while it drifts, the screen's edge may cut it, and the screen check lets it.

namespace engine {

class IDrifting {
 public:
  virtual ~IDrifting() = default;
  virtual bool IsDrifting() const = 0;
};

}  // namespace engine
