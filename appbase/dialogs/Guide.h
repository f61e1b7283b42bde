#pragma once
// A first-run guide: a pointing hand (with its bubble) that shows the child where to tap. The app shows
// one guide at a time: the menu's tip and a hub's own tips wait for each other.

namespace vta {

class IGuide {
 public:
  virtual ~IGuide() = default;
  // The hand is shown.
  virtual bool IsGuiding() const = 0;

  // Whether any guide but `except` is shown now.
  static bool AnyOtherGuiding(const IGuide* except);
};

}  // namespace vta
