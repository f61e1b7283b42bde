#pragma once
// The player's full-screen touch area: a tap shows or hides the controls; on a 360-degree clip a drag
// turns the view.

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace engine {
class Animator;
class EventSystem;
}  // namespace engine

namespace vta {

class AnimatorBoolToggle;

class VideoScreenButtonRenderer : public Flux::FluxStoreRenderer<VideoStore>,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler,
                                  public engine::IDragHandler {
 public:
  // Set in the scene.
  engine::Ref<AnimatorBoolToggle> m_Toogle;
  // Trigger "Normal".
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::EventSystem> m_EventSystem;
  engine::Ref<engine::SceneObject> m_RotateTransform;
  float m_RotationSpeed = 5;
  float m_InvertPitch = 1;

  // Run time.
  bool m_CanRotate = false;
  float m_Pitch = 0;
  float m_Yaw = 0;
  engine::Vector2 m_StartClick;
  bool m_Clicked = false;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // Off also puts the view back: no pitch, no yaw, the pivot unturned.
  void SetRotation(bool canRotate);
};

}  // namespace vta
