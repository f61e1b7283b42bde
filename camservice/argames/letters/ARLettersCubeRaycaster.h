#pragma once
// Cube selection of the Letters game: in AR by gaze (the screen centre held on one cube for 2 s, the aim
// filling meanwhile), in the fallback view by tapping a cube through the full-screen NoAR image.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
}  // namespace engine

namespace vta {

class ARBaseCube;

class ARLettersCubeRaycaster : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr float MaxRaycastTime = 2.0f;
  static constexpr float GazeInterval = 0.1f;
  static constexpr float MaxRayDistance = 100.0f;

  // ---- set in the template ----
  int CubesMask = -1;
  engine::Ref<engine::Image> CenterTarget;
  engine::Ref<engine::Animator> TargetAnimator;  // float "Fill"
  engine::Ref<engine::AudioSource> AudioSource;
  engine::Ref<engine::SceneObject> ARTarget;
  engine::Ref<engine::Image> NoAR;

  // ---- run time ----
  bool Executing = false;
  engine::Vector2 ScreenCenter;
  float Timer = 0;
  engine::Ref<ARBaseCube> CurrentCube;
  engine::TaskHandle RaycasterTask;

  void OnEnable() override;
  void OnDisable() override;
  // A tap that reached the NoAR image.
  void OnPointerClick(engine::PointerEventData& tap) override;

  // The cube under a screen point (along the main camera's ray), or null.
  ARBaseCube* CubeAt(engine::Vector2 screenPoint) const;

 private:
  engine::Routine Gaze();
  void SetFill(float fill);
};

}  // namespace vta
