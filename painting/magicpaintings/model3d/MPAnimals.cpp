#include "painting/magicpaintings/model3d/MPAnimals.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/space/Collider.h"
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"
#include "painting/magicpaintings/talking/MPTalkingAnimalAnimator.h"
#include "painting/magicpaintings/talking/MPTalkingModel.h"
#include "painting/magicpaintings/voice/MicRecorder2.h"

namespace VTMagicPaintings {

namespace {

using engine::Vector3;
using Trigger = engine::AnimatorControllerParameterType;

// Lit like "Standard"; the painted page through the first UV set (each part wrapped) or the second (the
// animal seen from the front).
constexpr const char* kAnimalShader = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
#if defined(USE_SECOND_UV_SET)
  vec2 uv = v_uv2;
#else
  vec2 uv = v_uv;
#endif
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
  vec4 base = texture(_MainTex, uv) * v_color * _Color;
  fragColor = vec4(base.rgb * (0.4 + 0.6 * diffuse), 1.0);
}
)";

void RegisterAnimalShader() {
  if (engine::Shader::Exists(AnimalShader)) return;
  engine::ShaderDesc desc;
  desc.fragment = kAnimalShader;
  desc.blend = false;
  desc.defaultColors["_Color"] = engine::Color::White();
  engine::Shader::Register(AnimalShader, desc);
}

// An ellipsoid part baked into the animal's space (centre, radii), with its two UV sets: the sphere's own
// (wrapped) and the front projection of the animal's box from `lo` to `hi` in x and y.
engine::SceneObject* Part(const std::string& name, engine::Transform& parent, Vector3 centre, Vector3 radii,
                          std::shared_ptr<engine::Material> material, engine::Vector2 lo, engine::Vector2 hi,
                          Vector3 pivot = {}) {
  auto mesh = std::make_shared<engine::Mesh>(*engine::Mesh::Sphere(1.0f, 32, 16));
  mesh->name = name;
  mesh->uv2.resize(mesh->vertices.size());
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    Vector3& v = mesh->vertices[i];
    v = {v.x * radii.x + centre.x, v.y * radii.y + centre.y, v.z * radii.z + centre.z};
    if (i < mesh->normals.size()) {
      const Vector3 n = mesh->normals[i];
      mesh->normals[i] = Vector3(n.x / radii.x, n.y / radii.y, n.z / radii.z).Normalized();
    }
    // Seen from the front (-z) the page's left edge lies at the animal's right: x runs mirrored.
    mesh->uv2[i] = {(hi.x - v.x) / (hi.x - lo.x), (v.y - lo.y) / (hi.y - lo.y)};
    v = v - pivot;
  }
  // The part turns about `pivot` (a head on its neck): its object stands there, its shape round it.
  engine::SceneObject* part = engine::SceneObject::Create(name, &parent);
  part->GetTransform().SetLocalPosition(pivot);
  part->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return part;
}

// A short sound of the animal: a tone gliding from `from` to `to` Hz, fading out.
std::shared_ptr<engine::AudioClip> Chirp(const std::string& name, float from, float to, float seconds) {
  constexpr int kRate = 22050;
  const int n = static_cast<int>(seconds * kRate);
  auto clip = engine::AudioClip::Create(name, n, 1, kRate);
  std::vector<float> data(static_cast<size_t>(n));
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    phase += 2 * 3.14159265f * (from + (to - from) * t) / kRate;
    data[static_cast<size_t>(i)] = 0.4f * (1 - t) * std::sin(phase);
  }
  clip->SetData(data, 0);
  return clip;
}

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length, bool loop,
                                            std::vector<std::pair<engine::AnimatedProperty, engine::AnimationCurve>> curves) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
  for (auto& [property, curve] : curves) clip->SetCurve("", property, std::move(curve));
  return clip;
}

// The animal's animator on its mesh object: "idle" and "Run", and a jump, a call and a laugh that
// return to "idle".
std::shared_ptr<engine::AnimatorController> AnimalController(const std::string& name) {
  using P = engine::AnimatedProperty;
  using C = engine::AnimationCurve;
  auto controller = std::make_shared<engine::AnimatorController>(name);
  for (const char* trigger : {MPModel3DRenderer::JumpAnimationTrigger, MPModel3DRenderer::RunAnimationTrigger,
                              MPModel3DRenderer::SoundAnimationTrigger, MPModel3DRenderer::LaughAnimationTrigger,
                              MPModel3DRenderer::IdleAnimationTrigger})
    controller->AddParameter(trigger, Trigger::Trigger);
  auto& idle = controller->AddState(
      "idle", Clip("idle", 2.0f, true, {{P::LocalScaleY, C({{0, 1}, {1.0f, 1.03f}, {2.0f, 1}})}}));
  controller->AddState("Jump", Clip("Jump", 0.6f, false, {{P::LocalPositionY, C({{0, 0}, {0.3f, 0.45f}, {0.6f, 0}})}}))
      .AddTransition("idle", true)
      .ExitTime(1);
  controller->AddState("Sound", Clip("Sound", 0.5f, false, {{P::LocalScaleX, C({{0, 1}, {0.25f, 1.12f}, {0.5f, 1}})}}))
      .AddTransition("idle", true)
      .ExitTime(1);
  controller->AddState("Laugh", Clip("Laugh", 0.8f, false,
                                     {{P::LocalEulerZ, C({{0, 0}, {0.2f, 12}, {0.4f, -12}, {0.6f, 12}, {0.8f, 0}})}}))
      .AddTransition("idle", true)
      .ExitTime(1);
  auto& run = controller->AddState(
      "Run", Clip("Run", 0.4f, true, {{P::LocalEulerZ, C({{0, 0}, {0.1f, 8}, {0.3f, -8}, {0.4f, 0}})}}));
  run.AddTransition("idle").When(engine::AnimatorConditionMode::If, MPModel3DRenderer::IdleAnimationTrigger);
  // The run's footsteps loop while the state plays.
  run.AddStateMachineBehaviour<MPAnimationEventSoundsBridge>();
  const std::pair<const char*, const char*> moves[] = {{"Jump", MPModel3DRenderer::JumpAnimationTrigger},
                                                       {"Sound", MPModel3DRenderer::SoundAnimationTrigger},
                                                       {"Laugh", MPModel3DRenderer::LaughAnimationTrigger},
                                                       {"Run", MPModel3DRenderer::RunAnimationTrigger}};
  for (const auto& [state, trigger] : moves) idle.AddTransition(state).When(engine::AnimatorConditionMode::If, trigger);
  controller->SetDefaultState("idle");
  return controller;
}

struct Animal {
  engine::SceneObject* mesh = nullptr;
  MPModel3DRenderer* model = nullptr;
  std::shared_ptr<engine::Material> painted;
};

// The root's components and the mesh object with its animator; the parts come after.
Animal BeginAnimal(engine::SceneObject& root, const std::string& name, float colliderRadius) {
  RegisterAnimalShader();
  Animal animal;
  animal.mesh = engine::SceneObject::Create("Mesh", &root.GetTransform());
  animal.mesh->AddComponent<engine::Animator>(AnimalController(name));
  animal.painted = std::make_shared<engine::Material>(AnimalShader);
  animal.model = root.AddComponent<MPModel3DRenderer>();
  animal.model->_ModelName = name;
  auto* collider = root.AddComponent<engine::SphereCollider>();
  collider->radius = colliderRadius;
  collider->center = {0, colliderRadius, 0};
  animal.model->_ModelRotation = root.AddComponent<MPRotationHandler>();
  return animal;
}

void FinishAnimal(engine::SceneObject& root, Animal& animal, MPTalkingModel* talking) {
  for (engine::MeshRenderer* renderer : animal.mesh->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (renderer->SharedMaterial() == animal.painted) animal.model->_ModelRenderers.emplace_back(renderer);
  auto* switcher = root.AddComponent<MPMeshUVSwitcher>();
  switcher->_PrimarySceneObject = animal.mesh;
  switcher->_ModelRenderer = animal.model;
  switcher->_TalkingModel = talking;
  animal.model->_UvSwitcher = switcher;
  animal.model->Animator = animal.mesh->GetComponent<engine::Animator>();
  auto* sounds = root.AddComponent<MPAnimationEventSounds>();
  sounds->_AudioSource = root.AddComponent<engine::AudioSource>();
  sounds->_AudioSource->playOnAwake = false;
  sounds->_Jump = Chirp("Jump", 400, 900, 0.25f);
  sounds->_Laugh = Chirp("Laugh", 700, 500, 0.4f);
  sounds->_MakeSound = Chirp("Call", 600, 800, 0.3f);
  sounds->_Run = Chirp("Steps", 200, 180, 0.2f);
  sounds->_Walk = Chirp("Walk", 220, 200, 0.15f);
  sounds->_Death = Chirp("Fall", 500, 150, 0.5f);
  root.SetActive(false);
}

// A round chick that listens and answers: its beak opens with the sound.
void BuildChick(engine::SceneObject& root) {
  Animal animal = BeginAnimal(root, "Chick", 0.7f);
  engine::Transform& mesh = animal.mesh->GetTransform();
  const engine::Vector2 lo{-0.45f, 0.0f}, hi{0.45f, 1.3f};
  Part("Body", mesh, {0, 0.45f, 0}, {0.42f, 0.42f, 0.38f}, animal.painted, lo, hi);
  // The head turns on its neck, where it meets the body, when the chick cocks it to listen.
  const Vector3 neck{0, 0.78f, 0};
  engine::SceneObject* head = Part("Head", mesh, {0, 0.98f, 0}, {0.28f, 0.28f, 0.28f}, animal.painted, lo, hi, neck);
  for (float side : {-1.0f, 1.0f}) {
    Part(side < 0 ? "EyeLeft" : "EyeRight", head->GetTransform(), Vector3{0.1f * side, 1.05f, -0.24f} - neck, {0.04f, 0.05f, 0.03f},
         engine::Material::Solid({0.1f, 0.08f, 0.15f}), lo, hi);
    Part(side < 0 ? "WingLeft" : "WingRight", mesh, {0.42f * side, 0.5f, 0}, {0.08f, 0.22f, 0.18f}, animal.painted, lo, hi);
    Part(side < 0 ? "FootLeft" : "FootRight", mesh, {0.15f * side, 0.03f, -0.1f}, {0.08f, 0.03f, 0.12f},
         engine::Material::Solid({1.0f, 0.6f, 0.15f}), lo, hi);
  }
  // The beak's two halves hang on bones at its base; each bone turns about its own z (the beak points
  // along the bone's x, which the bone's quarter turn about y sends forward), opening the beak.
  auto* mouth = animal.mesh->AddComponent<MPTalkingAnimalAnimator>();
  mouth->ModelRenderer = animal.model;
  mouth->_RotationAngle = MPTalkingAnimalAnimator::RotationAngle::Z;
  mouth->m_topMouthClosed = 0;
  mouth->m_topMouthOpen = 28;
  mouth->m_bottomMouthClosed = 0;
  mouth->m_bottomJawOpen = -28;
  mouth->HeadTransform = head;
  mouth->_headListeningRotation = {0, 0, 14};
  const engine::Color beak{1.0f, 0.55f, 0.1f};
  for (bool top : {true, false}) {
    engine::SceneObject* bone = engine::SceneObject::Create(top ? "BeakTop" : "BeakBottom", &head->GetTransform());
    bone->GetTransform().SetLocalPosition(Vector3{0, top ? 0.97f : 0.93f, -0.24f} - neck);
    bone->GetTransform().SetLocalEulerAngles({0, 90, 0});
    Part("Beak", bone->GetTransform(), {0.08f, top ? 0.01f : -0.01f, 0}, {0.1f, 0.03f, 0.07f}, engine::Material::Solid(beak), lo, hi);
    (top ? mouth->MouthTopTransform : mouth->MouthBottomTransform) = bone;
  }
  // The talking parts: the recorder, the loop and the voice.
  root.AddComponent<MicRecorder2>();
  auto* talking = root.AddComponent<MPTalkingModel>();
  talking->AnimalAnimator = mouth;
  talking->SpeechSource = root.AddComponent<engine::AudioSource>();
  talking->SpeechSource->playOnAwake = false;
  talking->_PitchDeltaSemitones = 7;
  talking->_RatePercentage = 10;
  FinishAnimal(root, animal, talking);
}

// A fish with a blend-shape mouth: its lips part through the "MouthOpen" shape.
void BuildFish(engine::SceneObject& root) {
  Animal animal = BeginAnimal(root, "Fish", 0.6f);
  animal.model->CreatorScale = 1.1f;
  engine::Transform& mesh = animal.mesh->GetTransform();
  const engine::Vector2 lo{-0.7f, 0.1f}, hi{0.7f, 1.0f};
  Part("Body", mesh, {0, 0.55f, 0}, {0.55f, 0.33f, 0.2f}, animal.painted, lo, hi);
  Part("Tail", mesh, {0.62f, 0.55f, 0}, {0.16f, 0.26f, 0.05f}, animal.painted, lo, hi);
  Part("Fin", mesh, {0, 0.9f, 0}, {0.2f, 0.1f, 0.04f}, animal.painted, lo, hi);
  for (float side : {-1.0f, 1.0f})
    Part(side < 0 ? "EyeFront" : "EyeBack", mesh, {-0.32f, 0.65f, 0.17f * side}, {0.05f, 0.05f, 0.03f},
         engine::Material::Solid({0.1f, 0.08f, 0.15f}), lo, hi);
  engine::SceneObject* lips = Part("Mouth", mesh, {-0.55f, 0.5f, 0}, {0.05f, 0.06f, 0.06f}, engine::Material::Solid({0.9f, 0.35f, 0.4f}), lo, hi);
  auto& lipsMesh = *lips->GetComponent<engine::MeshFilter>()->sharedMesh;
  std::vector<Vector3> open(lipsMesh.vertices.size());
  for (size_t i = 0; i < open.size(); ++i) open[i] = {0, (lipsMesh.vertices[i].y - 0.5f) * 0.8f, 0};
  lipsMesh.AddBlendShape("MouthOpen", std::move(open));
  auto* lipsAnimator = lips->AddComponent<MouthAnimator>();
  lipsAnimator->m_skinnedMesh = lips->GetComponent<engine::MeshRenderer>();
  lipsAnimator->m_blendShapeIndex = lipsMesh.GetBlendShapeIndex("MouthOpen");
  FinishAnimal(root, animal, nullptr);
}

}  // namespace

void RegisterMagicPaintingsAnimals(engine::TemplateRegistry& templates) {
  templates.Register(ChickTemplate, BuildChick);
  templates.Register(FishTemplate, BuildFish);
}

}  // namespace VTMagicPaintings
