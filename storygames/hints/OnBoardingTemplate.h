#pragma once
// The object template of the pointing hand: an overlay canvas with the control, its animated root and
// the hand picture.

namespace engine {
class SceneObject;
}

namespace vta {

inline constexpr const char* kOnBoardingControlTemplate = "Templates/StoryGames/OnBoardingControl";

void BuildOnBoardingControl(engine::SceneObject& root);

// Makes a hand control from the template when none exists, under `parent`; the one in use otherwise.
class OnBoardingControl;
OnBoardingControl* EnsureOnBoardingControl(engine::SceneObject& parent);

}  // namespace vta
