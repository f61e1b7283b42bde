/*
 * Turns gazing or tapping into cube clicks, both by way of CubeAt, which casts a ray from the main
 * camera. In AR, OnEnable starts the Gaze coroutine, which probes the screen centre at intervals
 * and keeps the cube and its start time between probes. Outside AR no coroutine runs and taps
 * arrive through OnPointerClick. OnDisable ends the polling, so gaze selection lasts as long as
 * the component is enabled.
 */
#include "camservice/argames/letters/ARLettersCubeRaycaster.h"

#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARBaseCube.h"
#include "camservice/argames/letters/ARLettersStore.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventData.h"

namespace vta {

void ARLettersCubeRaycaster::OnEnable() {
  const bool inAR = ARLettersStore::InstanceExists() && ARLettersStore::Instance()->IsAR();
  if (!inAR) {
    if (NoAR) NoAR->raycastTarget = true;
    return;
  }
  if (ARTarget) ARTarget->SetActive(true);
  if (TargetAnimator) TargetAnimator->SetFloat("Fill", 0.0f);
  ScreenCenter = engine::Vector2(static_cast<float>(engine::Screen::Width()) * 0.5f,
                                 static_cast<float>(engine::Screen::Height()) * 0.5f);
  RaycasterTask = StartCoroutine(Gaze());
}

void ARLettersCubeRaycaster::OnDisable() {
  Executing = false;
  if (RaycasterTask.IsRunning()) StopCoroutine(RaycasterTask);
}

ARBaseCube* ARLettersCubeRaycaster::CubeAt(engine::Vector2 screenPoint) const {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return nullptr;
  engine::RaycastHit hit;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPoint.x, screenPoint.y, 0.0f));
  if (!engine::Physics::Raycast(ray, hit, MaxRayDistance, CubesMask) || !hit.collider) return nullptr;
  // The collider may sit on a child of the cube's object, so the parents are searched when its own
  // object has no ARBaseCube.
  auto* cube = hit.collider->GetComponent<ARBaseCube>();
  return cube ? cube : hit.collider->GetComponentInParent<ARBaseCube>();
}

void ARLettersCubeRaycaster::SetFill(float fill) {
  if (TargetAnimator) TargetAnimator->SetFloat("Fill", fill);
}

engine::Routine ARLettersCubeRaycaster::Gaze() {
  Executing = true;
  while (Executing) {
    ARBaseCube* cube = CubeAt(ScreenCenter);
    if (!cube) {
      SetFill(0.0f);
      if (CenterTarget) CenterTarget->SetFillAmount(0.0f);
      CurrentCube = nullptr;
      if (AudioSource) AudioSource->Stop();
    } else if (cube != CurrentCube.Get()) {
      // A change of cube restarts the dwell from zero; time spent on the previous cube is not
      // carried over.
      CurrentCube = cube;
      SetFill(0.0f);
      if (AudioSource) {
        AudioSource->Stop();
        AudioSource->Play();
      }
      Timer = engine::Time::Elapsed();
    } else {
      const float elapsed = engine::Time::Elapsed() - Timer;
      if (elapsed >= MaxRaycastTime) {
        SetFill(1.0f);
        if (AudioSource) AudioSource->Stop();
        cube->Click();
        // Forgetting the cube makes the next probe treat it as new, so a second click needs
        // another full dwell.
        CurrentCube = nullptr;
      } else {
        // Half a second on the cube gives 0.5 / 2.0, a fill of 0.25.
        SetFill(elapsed / MaxRaycastTime);
      }
    }
    co_yield engine::WaitForSeconds{GazeInterval};
  }
}

void ARLettersCubeRaycaster::OnPointerClick(engine::PointerEventData& tap) {
  if (ARBaseCube* cube = CubeAt(tap.position)) cube->Click();
}

}  // namespace vta
