/*
 * Turns a model into a walking avatar. The locomotion controller has two root-motion states, one
 * driven by "Forward" and one by "JoySpeed", and the "PointClick" flag switches between them.
 * Equipping looks up a component before adding it, so it can run on a bare figure, on a partly
 * built template or again on the same model. Bones and the agent's settings are written on each
 * run, while an existing collider, rigidbody or avatar controller stays as it is.
 */
#include "surpriseland/navigation/AvatarRig.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/NavMesh.h"
#include "engine/space/Rigidbody.h"
#include "surpriseland/navigation/AvatarController.h"
#include "surpriseland/navigation/AvatarFeetHandler.h"
#include "surpriseland/navigation/AvatarMover.h"

namespace vta {

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// Finds the named transform, or creates an empty one under the model at the local position `at`. A
// bone that exists keeps its own place.
engine::Transform* Bone(engine::SceneObject& model, const char* name, engine::Vector3 at) {
  if (engine::Transform* found = model.GetTransform().Find(name)) return found;
  engine::SceneObject* bone = engine::SceneObject::Create(name, &model.GetTransform());
  bone->GetTransform().SetLocalPosition(at);
  return &bone->GetTransform();
}

}  // namespace

std::shared_ptr<engine::AnimatorController> AvatarLocomotionController() {
  auto controller = std::make_shared<engine::AnimatorController>("AvatarLocomotion");
  controller->AddParameter("OnGround", AnimatorControllerParameterType::Bool, 0);
  controller->AddParameter("PointClick", AnimatorControllerParameterType::Bool, 0);
  controller->AddParameter("JoySpeed", AnimatorControllerParameterType::Float, 0);
  controller->AddParameter("Forward", AnimatorControllerParameterType::Float, 0);
  controller->AddParameter("Turn", AnimatorControllerParameterType::Float, 0);
  auto& path = controller->AddState("PointClickLocomotion", 1.0f, true);
  // The parameter scales this velocity: "Forward" at 0.5 carries the avatar 3 units a second, and
  // at 0 it stands still.
  path.rootVelocity = {0, 0, AvatarRig::WalkSpeed};
  path.rootVelocityParameter = "Forward";
  auto& joystick = controller->AddState("JoystickLocomotion", 1.0f, true);
  joystick.rootVelocity = {0, 0, AvatarRig::WalkSpeed};
  joystick.rootVelocityParameter = "JoySpeed";
  // The two conditions are opposites, so the states cannot swap back and forth while the flag
  // holds its value.
  path.AddTransition("JoystickLocomotion").When(AnimatorConditionMode::IfNot, "PointClick");
  joystick.AddTransition("PointClickLocomotion").When(AnimatorConditionMode::If, "PointClick");
  // "PointClick" starts as false, so the controller leaves this state for the joystick's unless
  // the flag is set first.
  controller->SetDefaultState("PointClickLocomotion");
  return controller;
}

AvatarController* EquipAvatar(engine::SceneObject& model) {
  model.SetTag(AvatarRig::Tag);
  // Taps and ground rays pass through the avatar.
  model.SetLayer(engine::LayerMask::kIgnoreRaycast);
  auto* animator = model.GetComponent<engine::Animator>();
  // An animator that the model brings keeps its own controller, which then needs the parameters
  // that the mover drives.
  if (!animator) animator = model.AddComponent<engine::Animator>(AvatarLocomotionController());
  animator->SetBoneTransform(engine::HumanBodyBones::Hips, Bone(model, "Hips", {0, 0.9f, 0}));
  animator->SetBoneTransform(engine::HumanBodyBones::LeftFoot, Bone(model, "LeftFoot", {-0.15f, 0.05f, 0}));
  animator->SetBoneTransform(engine::HumanBodyBones::RightFoot, Bone(model, "RightFoot", {0.15f, 0.05f, 0}));
  if (!model.GetComponent<AvatarMover>()) model.AddComponent<AvatarMover>();
  if (!model.GetComponent<AvatarFeetHandler>()) model.AddComponent<AvatarFeetHandler>();
  if (!model.GetComponent<engine::Collider>()) {
    // Centred at 0.9 with a height of 1.8, the capsule reaches from the model's origin at the feet
    // up to 1.8.
    auto* body = model.AddComponent<engine::CapsuleCollider>();
    body->radius = 0.4f;
    body->height = 1.8f;
    body->center = {0, 0.9f, 0};
  }
  if (!model.GetComponent<engine::Rigidbody>()) {
    auto* rigidbody = model.AddComponent<engine::Rigidbody>();
    // Kinematic and free of gravity, so physics forces do not compete with the root motion for the
    // avatar's position.
    rigidbody->isKinematic = true;
    rigidbody->useGravity = false;
  }
  auto* agent = model.GetComponent<engine::NavMeshAgent>();
  if (!agent) agent = model.AddComponent<engine::NavMeshAgent>();
  agent->stoppingDistance = 0.5f;
  agent->speed = 2.0f;
  auto* controller = model.GetComponent<AvatarController>();
  if (!controller) {
    controller = model.AddComponent<AvatarController>();
    // The agent is fetched before this block because the new controller needs it. Anchor, sounds
    // and mask are set only here; a controller found on the model has to bring its own.
    controller->m_Agent = agent;
    engine::SceneObject* anchor = engine::SceneObject::Create("CamAnchor", &model.GetTransform());
    anchor->GetTransform().SetLocalPosition({0, 1.5f, 0});
    controller->m_CamAnchor = &anchor->GetTransform();
    controller->m_VoiceSource = model.AddComponent<engine::AudioSource>();
    controller->m_StarClaimSource = model.AddComponent<engine::AudioSource>();
    // The layer constant is an index, as SetLayer takes it; the shift turns it into a mask with
    // that one bit set.
    controller->IgnoreStarMask = 1 << engine::LayerMask::kIgnoreRaycast;
  }
  return controller;
}

// Builds the figure from two meshes that share one material. It cannot walk yet: the walking kit
// comes from EquipAvatar.
engine::SceneObject* MakePlainAvatar(engine::Transform* parent) {
  engine::SceneObject* root = engine::SceneObject::Create("Avatar", parent);
  auto material = engine::Material::Solid({0.95f, 0.55f, 0.2f, 1});
  engine::SceneObject* body = engine::SceneObject::Create("Body", &root->GetTransform());
  body->GetTransform().SetLocalPosition({0, 0.6f, 0});
  body->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cube({0.6f, 1.2f, 0.4f});
  body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  engine::SceneObject* head = engine::SceneObject::Create("Head", &body->GetTransform());
  // Relative to the body: 0.6 + 0.9 = 1.5 above the root, so the sphere of radius 0.3 spans 1.2 to
  // 1.8 and rests on top of the cube.
  head->GetTransform().SetLocalPosition({0, 0.9f, 0});
  head->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Sphere(0.3f, 16, 8);
  head->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return root;
}

}  // namespace vta
