/*
 * Tells taps from drags on one touch area. Pointer down notes the position and assumes a tap, a
 * drag that turns the view withdraws it, and pointer up acts only if the tap still stands and the
 * finger moved less than the threshold. Turning is allowed after a prepared event for a sphere
 * surface and taken back by the other events handled here.
 */
#include "video/ui/VideoScreenButtonRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/Toolkit/effects/AnimatorBoolToggle.h"
#include "video/model/VideoActions.h"

namespace vta {

void VideoScreenButtonRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (Flux::Is<VideoStoreInitializedEvent>(refreshEvent) || Flux::Is<VideoPlaylistReceivedEvent>(refreshEvent) ||
      Flux::Is<VideoPlayerClosedEvent>(refreshEvent)) {
    SetRotation(false);
  } else if (auto prepared = Flux::As<VideoPlayerPreparedEvent>(refreshEvent)) {
    SetRotation(prepared->Surface == VideoSurface::Sphere);
  }
}

void VideoScreenButtonRenderer::SetRotation(bool canRotate) {
  m_CanRotate = canRotate;
  if (canRotate) return;
  m_Pitch = 0;
  m_Yaw = 0;
  if (m_RotateTransform) m_RotateTransform->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
}

void VideoScreenButtonRenderer::OnPointerDown(engine::PointerEventData& eventData) {
  m_StartClick = eventData.position;
  m_Clicked = true;
}

void VideoScreenButtonRenderer::OnDrag(engine::PointerEventData& eventData) {
  // On a flat clip m_Clicked stays set during a drag, so there only the distance test in
  // OnPointerUp separates a swipe from a tap.
  if (!m_CanRotate) return;
  const float dt = engine::Time::DeltaTime();
  m_Pitch -= eventData.delta.y * m_RotationSpeed * m_InvertPitch * dt;
  m_Yaw -= eventData.delta.x * m_RotationSpeed * m_InvertPitch * dt;
  if (m_RotateTransform) {
    engine::Transform& pivot = m_RotateTransform->GetTransform();
    // Pitch and yaw are the target, and each drag event moves the pivot only part of the way: with
    // a frame of 0.02 s and speed 5 it covers a tenth of the remaining turn.
    pivot.SetLocalRotation(engine::Quaternion::Slerp(pivot.LocalRotation(), engine::Quaternion::Euler(m_Pitch, m_Yaw, 0),
                                                     dt * m_RotationSpeed));
  }
  m_Clicked = false;
}

void VideoScreenButtonRenderer::OnPointerUp(engine::PointerEventData& eventData) {
  // Without an event system the limit is 10 pixels; a movement of exactly the limit is no longer a
  // tap.
  const float threshold = m_EventSystem ? static_cast<float>(m_EventSystem->pixelDragThreshold) : 10.0f;
  if (!m_Clicked || (eventData.position - m_StartClick).Magnitude() >= threshold) return;
  if (m_Toogle) m_Toogle->Toggle();
  if (m_Animator) m_Animator->SetTrigger("Normal");
}

}  // namespace vta
