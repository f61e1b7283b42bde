/*
 * Runs the answer cubes: their faces, sounds, animations and removal. A click is only dispatched
 * with the cube's id and value; the verdict comes back from outside as OnValidCLick or
 * OnInvalidClick, which play a sound and start an animation on the shared face animator. While an
 * animation runs, Update keeps its container on the face nearest the camera. The Removing flag
 * blocks clicks and hiding once a cube has begun to shrink, until Init or Reset clears it.
 */
#include "camservice/argames/letters/ARBaseCube.h"

#include <cmath>
#include <limits>

#include "appbase/localization/TextElementExt.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/ColorUtility.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"
#include "engine/space/Rigidbody.h"
#include "framework/App/VTDispatcher.h"

namespace vta {

// ---- faces ----

void ARCubeLetterFace::Awake() {
  OriginalRotation = GetTransform().LocalEulerAngles();
  CurrentRotation = OriginalRotation;
  if (Text) OriginalColor = Text->color;
}

// Cancels the cube's roll in the text's own rotation: a cube at z = 90 gives the text z = 270. A
// text whose forward axis points nearly straight down is left as it is.
void ARCubeLetterFace::Update() {
  engine::Transform& t = GetTransform();
  if (t.Forward().y < -0.95f) {
    CurrentRotation = OriginalRotation;
    return;
  }
  engine::Transform* parent = t.Parent();
  engine::Transform* cube = parent ? parent->Parent() : nullptr;
  const float cubeZ = cube ? cube->EulerAngles().z : 0.0f;
  CurrentRotation.z = 360.0f - cubeZ;
  t.SetLocalEulerAngles(CurrentRotation);
}

// Corrects in quarter and half turns what Update's roll leaves upside down or sideways, using the
// same -0.95 limit to skip the same faces.
void ARCubeLetterFace::LateUpdate() {
  engine::Transform& t = GetTransform();
  if (t.Forward().y <= -0.95f) return;
  if (t.Up().y < -0.9f) {
    t.Rotate(engine::Vector3(0, 0, 180.0f));
  } else if (std::fabs(t.Up().y) < 0.02f) {
    // Local x rotation below 0: its Euler x reads above 180.
    const float x = t.LocalEulerAngles().x;
    t.Rotate(engine::Vector3(0, 0, x > 180.0f ? -90.0f : 90.0f));
    // The quarter turn can end upside down, so the direction is checked again.
    if (t.Up().y < -0.9f) t.Rotate(engine::Vector3(0, 0, 180.0f));
  }
}

// ---- cubes ----

void ARBaseCube::Init(int id, const std::string& value) {
  for (auto& face : FaceList) {
    if (!face || !face->Text) continue;
    TextElementExt::SetLocalizedTextLiteral(face->Text.Get(), value);
    face->Text->color = engine::Color::White();
  }
  Removing = false;
  CubeValue = value;
  CubeID = id;
  Collider = GetComponent<engine::Collider>();
  if (FaceAnimator) FaceAnimator->SetBool("Hidden", true);
}

// Makes a used cube playable again without a new id or value. The object must be set active here
// because both Remove and Hide end by deactivating it.
void ARBaseCube::Reset() {
  Removing = false;
  if (Collider) Collider->SetEnabled(true);
  if (Rigidbody) Rigidbody->isKinematic = false;
  GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  AnimationRunning = false;
  Object().SetActive(true);
  if (FaceAnimator) FaceAnimator->SetBool("Hidden", true);
  for (auto& face : FaceList)
    if (face && face->Text) face->Text->color = face->OriginalColor;
}

void ARBaseCube::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  if (AudioSource && clip) AudioSource->PlayOneShot(clip);
}

void ARBaseCube::Animate(const std::string& trigger) {
  AnimationRunning = true;
  if (FaceAnimator) {
    FaceAnimator->SetBool("Hidden", false);
    FaceAnimator->SetTrigger(trigger);
  }
  // Without this, the timer of an earlier animation would hide a newer one too soon: one started
  // 1.5 s later would show for only 0.5 s of its 2 s.
  if (m_AnimationEnd) CancelInvoke(m_AnimationEnd);
  m_AnimationEnd = Invoke(
      [this] {
        if (FaceAnimator) FaceAnimator->SetBool("Hidden", true);
        AnimationRunning = false;
        m_AnimationEnd = 0;
      },
      AnimationTime);
}

void ARBaseCube::OnValidCLick() {
  Play(ValidSound);
  Animate("Correct");
}

void ARBaseCube::OnInvalidClick() {
  Play(InvalidSound);
  Animate("Fail");
}

void ARBaseCube::PlayHintAnimation() {
  if (AnimationRunning || RandomAnimName.empty()) return;
  Animate(RandomAnimName[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(RandomAnimName.size())))]);
}

void ARBaseCube::Remove() {
  if (Removing) return;
  // Set before the tween starts, so a second Remove or a click during the 0.25 s of shrinking does
  // nothing.
  Removing = true;
  Play(SmokeSound);
  // The callback runs later, so it holds a Ref and checks it in case the cube is gone by then.
  engine::Ref<ARBaseCube> self(this);
  engine::Tween::Scale(GetTransform(), engine::Vector3::Zero(), RemoveTime).OnComplete([self] {
    if (self) self->Object().SetActive(false);
  });
}

void ARBaseCube::Hide() {
  // A cube being removed is left to its tween, which deactivates it at the end.
  if (Removing) return;
  if (FaceAnimator) FaceAnimator->SetBool("Hidden", true);
  Object().SetActive(false);
}

void ARBaseCube::Click() {
  if (Removing) return;
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersCubeClicked>(CubeID, CubeValue));
}

void ARBaseCube::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider && collision.collider->Object().CompareTag(FloorTag)) Play(DropClip);
}

void ARBaseCube::Update() {
  if (!AnimationRunning || !FaceContainer) return;
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vector3 eye = camera->GetTransform().Position();
  ARCubeLetterFace* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (auto& face : FaceList) {
    if (!face) continue;
    const float d = engine::Vector3::Distance(face->GetTransform().Position(), eye);
    if (d < best) {
      best = d;
      nearest = face.Get();
    }
  }
  // LastFace limits the reparenting to the moments when another face becomes the nearest.
  if (nearest && nearest != LastFace.Get()) {
    // Passing false keeps the container's local pose, so it sits the same way on each face.
    FaceContainer->GetTransform().SetParent(&nearest->GetTransform(), false);
    LastFace = nearest;
  }
}

void ARCubeColor::SetColor(const std::string& text) {
  engine::Color color;
  if (!Renderer || !engine::ColorUtility::TryParseHtmlString(text, color)) return;
  // The cube's own copies: decoys of other colours share the template's materials.
  std::vector<std::shared_ptr<engine::Material>> own;
  for (const auto& material : Renderer->SharedMaterials()) {
    // Empty slots stay in the list as null, so the other materials keep their positions.
    own.push_back(material ? std::make_shared<engine::Material>(*material) : nullptr);
    if (own.back()) own.back()->SetColor(ColorProperty, color);
  }
  Renderer->SetSharedMaterials(std::move(own));
}

}  // namespace vta
