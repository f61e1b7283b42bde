#pragma once
// What makes an avatar model walk in SurpriseLand: its animator with the locomotion states (the walk
// carries the avatar: root motion), mover, feet, navigation agent, body collider and sounds. An avatar
// template of the app that lacks them gets them here.

#include <memory>

namespace engine {
class AnimatorController;
class SceneObject;
class Transform;
}  // namespace engine

namespace vta {

class AvatarController;

struct AvatarRig {
  // Walking speed of the locomotion states at full "Forward" or "JoySpeed", in the model's units a second
  // (the island's units times the avatar's scale).
  static constexpr float WalkSpeed = 6.0f;
  static constexpr const char* Tag = "Avatar";
};

// The locomotion controller: "OnGround", "PointClick", "JoySpeed", "Forward", "Turn".
std::shared_ptr<engine::AnimatorController> AvatarLocomotionController();
// Adds what is missing of the walking kit to `model` and returns its controller.
AvatarController* EquipAvatar(engine::SceneObject& model);
// A plain figure (body, head, feet) under `parent`, for a child whose avatar model is not available.
engine::SceneObject* MakePlainAvatar(engine::Transform* parent);

}  // namespace vta
