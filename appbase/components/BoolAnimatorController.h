#pragma once
// Two-state animator controllers for screens built in code: one bool parameter switches between a state
// for each value, optionally showing and hiding the canvas group on the animator's object.

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
}

namespace vta {

// Two states joined by one bool: the parameter's value `onWhen` leads to `onState`, the other to `offState`.
// With `drivesGroup` entering `onState` makes the object's canvas group visible and lets it catch taps, and
// entering `offState` fades it out and lets taps through.
std::shared_ptr<engine::AnimatorController> BoolController(const std::string& name, const std::string& parameter,
                                                           bool defaultValue, bool onWhen, const std::string& onState,
                                                           const std::string& offState, float length,
                                                           bool drivesGroup = false);

}  // namespace vta
