#pragma once
// An answer cube of the Letters game: every face shows its value and keeps it readable, the faces'
// animator plays the found, wrong and hint animations, and selecting it sends ARLettersCubeClicked.
// Kinds: letters, numbers and colours.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class MeshRenderer;
class Rigidbody;
class TextMesh;
}  // namespace engine

namespace vta {

// One face of a cube: turns its text so that it never reads upside down or sideways.
class ARCubeLetterFace : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> Text;
  engine::Ref<engine::MeshRenderer> TextRenderer;
  engine::Vector3 OriginalRotation;
  engine::Vector3 CurrentRotation;
  engine::Color OriginalColor = engine::Color::White();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
};

class ARBaseCube : public engine::Component {
 public:
  static constexpr float AnimationTime = 2.0f;
  static constexpr float RemoveTime = 0.25f;
  static constexpr const char* FloorTag = "Floor";

  // ---- set in the template ----
  engine::Ref<engine::AudioSource> AudioSource;
  std::shared_ptr<engine::AudioClip> DropClip;
  std::shared_ptr<engine::AudioClip> ValidSound;
  std::shared_ptr<engine::AudioClip> InvalidSound;
  std::shared_ptr<engine::AudioClip> SmokeSound;
  engine::Ref<engine::Rigidbody> Rigidbody;
  engine::Ref<engine::MeshRenderer> MeshRenderer;
  engine::Ref<engine::Animator> FaceAnimator;  // triggers "Correct", "Fail"; bool "Hidden"
  std::vector<std::string> RandomAnimName;     // hint triggers
  std::vector<engine::Ref<ARCubeLetterFace>> FaceList;
  engine::Ref<engine::SceneObject> FaceContainer;

  // ---- run time ----
  bool AnimationRunning = false;
  engine::Ref<ARCubeLetterFace> LastFace;
  engine::Ref<engine::Collider> Collider;
  bool Removing = false;
  std::string CubeValue;
  int CubeID = 0;

  virtual void Init(int id, const std::string& value);
  virtual void Reset();
  virtual void Remove();
  virtual void Hide();
  virtual void OnValidCLick();
  virtual void OnInvalidClick();
  // A hint: a random one of RandomAnimName, unless an animation runs.
  void PlayHintAnimation();
  // Selected by gaze or tap.
  void Click();

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Animate(const std::string& trigger);
  void Play(const std::shared_ptr<engine::AudioClip>& clip);
  engine::InvokeId m_AnimationEnd = 0;
};

class ARCubeLetter : public ARBaseCube {};

class ARCubeNumber : public ARBaseCube {
 public:
  void Init(int id, const std::string& value) override { ARBaseCube::Init(id, value); }
  void Reset() override { ARBaseCube::Reset(); }
  void OnValidCLick() override { ARBaseCube::OnValidCLick(); }
  void OnInvalidClick() override { ARBaseCube::OnInvalidClick(); }
};

class ARCubeColor : public ARBaseCube {
 public:
  static constexpr const char* ColorProperty = "Color_459B74AE";
  engine::Ref<engine::MeshRenderer> Renderer;
  // An HTML colour text; one that does not parse changes nothing.
  void SetColor(const std::string& text);
};

}  // namespace vta
