#pragma once
// The 3D animal of Magic paintings' 3D mode, on the root of every animal template: it wears the painted
// page, plays the animations the child asks for, animates by itself every 15 s, jumps when the device is
// shaken and chooses an animation when tapped. Beside it: the UV-set selector, the drag rotation, the
// animation sounds with their animator bridge, and a small animator helper.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/util/DateTime.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Material;
class Renderer;
class Texture;
}  // namespace engine

namespace VTMagicPaintings {

class MPMeshUVSwitcher;
class MPRotationHandler;
class MPTalkingModel;

class MPModel3DRenderer : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr const char* JumpAnimationTrigger = "jumpTrigger";
  static constexpr const char* RunAnimationTrigger = "runTrigger";
  static constexpr const char* SoundAnimationTrigger = "soundTrigger";
  static constexpr const char* LaughAnimationTrigger = "laughTrigger";
  static constexpr const char* IdleAnimationTrigger = "idleTrigger";
  // The painted page goes into this texture of the meshes' materials.
  static constexpr const char* MainTextureProperty = "_MainTex";

  engine::Ref<engine::Animator> Animator;
  float CreatorScale = 1;
  std::vector<engine::Ref<engine::Renderer>> _ModelRenderers;
  std::string _ModelName;
  float _TotalAnimationTime = 2.5f;
  float _RunAnimationSpeed = 1;
  float _MovementSpeed = 5.5f;
  float _JumpAnimationInterval = 15;
  engine::Ref<MPMeshUVSwitcher> _UvSwitcher;
  engine::Ref<MPRotationHandler> _ModelRotation;
  bool CanPerformAutomaticAnimation = true;
  float _AccelerometerUpdateInterval = 1.0f / 60.0f;
  float _LowPassKernelWidthInSeconds = 1;
  float _ShakeDetectionThreshold = 2;
  float _LowPassFilterFactor = 0;
  engine::Vector3 _LowPassValue, _Acceleration, _DeltaAcceleration;
  std::vector<std::function<void()>> _Animations;
  float _AnimatorDefaultSpeed = 1;
  bool _IsRunning = false;
  engine::Transform* _AnimationRootTransform = nullptr;
  engine::DateTime _LastAutoAnimationTime{};

  void Start() override;
  void Update() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // Places the animal under `parent` wearing `texture`, its page mapped through `uvChannel` (or the first
  // UV set of every mesh).
  void Init(engine::SceneObject* parent, std::shared_ptr<engine::Texture> texture, std::optional<int> uvChannel);
  void SetTexture(std::shared_ptr<engine::Texture> texture);
  void Jump();
  void Run();
  void Talk();
  void Laugh();
  void ExecuteAnimation(const std::string& trigger);
  // One of the animations the animal has, chosen at random.
  void OnTap();
  // A run is in progress, or the animator's layer 0 plays a state other than "idle".
  bool IsPerformingAnimation() const;
  engine::SceneObject* Parent() const { return m_Parent.Get(); }
  void SetParent(engine::SceneObject* parent) { m_Parent = parent; }
  void LocalReposition(engine::Vector3 position, engine::Quaternion rotation);

 private:
  engine::Routine RunTask();
  bool InState(const char* name) const;
  engine::Ref<engine::SceneObject> m_Parent;
};

// Chooses the UV set the painted page is mapped through, by four shader keywords, and which of the two
// mesh objects (UV sets 0..3, 4..7) is shown.
class MPMeshUVSwitcher : public engine::Component {
 public:
  static constexpr const char* Keywords[4] = {"USE_FIRST_UV_SET", "USE_SECOND_UV_SET", "USE_THIRD_UV_SET",
                                              "USE_FOURTH_UV_SET"};

  engine::Ref<engine::SceneObject> _PrimarySceneObject;
  engine::Ref<engine::SceneObject> _SecondarySceneObjectForMoreThan4UVChannels;
  engine::Ref<MPModel3DRenderer> _ModelRenderer;
  engine::Ref<MPTalkingModel> _TalkingModel;
  std::vector<std::shared_ptr<engine::Material>> _CurrentMaterials;
  int _DebugUvChannelEditorIndex = 0;

  void Awake() override;
  void SetCurrentSceneObject(engine::SceneObject* sceneObject);
  void SetUVChannelAsMain(int index);
  static void SetMaterialUVChannel(const std::vector<std::shared_ptr<engine::Material>>& materials, int index);
  void DebugEditorUpdateUVChannelMain() { SetUVChannelAsMain(_DebugUvChannelEditorIndex); }
};

// Turns the animal about its up axis as the finger drags across it.
class MPRotationHandler : public engine::Component, public engine::IDragHandler {
 public:
  float _Speed = 0.25f;  // degrees per pixel
  void OnDrag(engine::PointerEventData& eventData) override;
};

// The sounds the animal's animation events play.
class MPAnimationEventSounds : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> _AudioSource;
  std::shared_ptr<engine::AudioClip> _Death, _Jump, _Laugh, _Run, _MakeSound, _Walk;
  float _SoundInitialVolume = 1;

  void Start() override;
  void PlayDeath();
  void PlayJump();
  void PlayLaugh();
  void PlayMakeSound();
  void PlayWalk();
  void PlayRun();
  void StopRunLoop();
  void OverrideSoundVolume(float volume);
  void ResetSoundVolume();

 private:
  void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);
};

// On the animator state that runs: the run sound loops while the state plays.
class MPAnimationEventSoundsBridge : public engine::StateMachineBehaviour {
 public:
  engine::Ref<MPAnimationEventSounds> _AnimalSounds;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  MPAnimationEventSounds* Sounds(engine::Animator& animator);
  bool m_LookedUp = false;
};

struct MPAnimatorExtensions {
  static bool ContainsParam(const engine::Animator* animator, const std::string& name);
};

}  // namespace VTMagicPaintings
