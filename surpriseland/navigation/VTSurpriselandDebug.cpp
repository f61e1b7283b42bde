/*
 * Runs a tuning panel whose sliders write straight into the live camera and mover. Start hides the
 * panel and binds the camera's sliders; the mover's are bound once LoadAvatarData is given an
 * avatar. The listeners hold Refs, so a slider moved after its object is gone changes nothing.
 */
#include "surpriseland/navigation/VTSurpriselandDebug.h"

#include <functional>

#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include <cstdio>
#include "surpriseland/navigation/AvatarMover.h"
#include "surpriseland/navigation/GameCameraControl.h"

namespace vta {

namespace {

// Rounds to two decimals, so 1.5 is shown as 1.50.
std::string Shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Shows `value` on the slider and its text, and from now on hands moves of the slider to `write`.
void Bind(engine::Slider* slider, engine::Text* text, float value, std::function<void(float)> write) {
  if (!slider) return;
  // Set without notifying, so that showing a value does not send it through an earlier binding.
  slider->SetValueWithoutNotify(value);
  if (text) text->text = Shown(value);
  engine::Ref<engine::Text> label(text);
  // A slider can be bound again for another avatar; without this the former listener would go on
  // writing to the previous one.
  slider->onValueChanged.RemoveAllListeners();
  slider->onValueChanged.AddListener([label, write = std::move(write)](float v) {
    write(v);
    if (label) label->text = Shown(v);
  });
}

}  // namespace

void VTSurpriselandDebug::Start() {
  if (m_Root) m_Root->SetActive(false);
  engine::Ref<VTSurpriselandDebug> self(this);
  if (m_OpenButton) m_OpenButton->onClick.AddListener([self] {
    if (self && self->m_Root) self->m_Root->SetActive(true);
  });
  if (m_CloseButton) m_CloseButton->onClick.AddListener([self] {
    if (self && self->m_Root) self->m_Root->SetActive(false);
  });
  // The buttons work without a camera; only its sliders stay unbound.
  if (!m_Camera) return;
  engine::Ref<GameCameraControl> camera = m_Camera;
  Bind(m_HeightSlider.Get(), m_HeightText.Get(), camera->CamOffset.y, [camera](float v) {
    if (camera) camera->CamOffset.y = v;
  });
  Bind(m_DistanceSlider.Get(), m_DistanceText.Get(), camera->CamOffset.z, [camera](float v) {
    if (camera) camera->CamOffset.z = v;
  });
  Bind(m_CameraSpeedSlider.Get(), m_CameraSpeedText.Get(), camera->SmoothScale, [camera](float v) {
    if (!camera) return;
    // One slider sets both rates, so position and view direction ease alike. Its first value comes
    // from SmoothScale alone.
    camera->SmoothScale = v;
    camera->SmoothLookup = v;
  });
}

// Binds the sliders to the mover of `avatar`. With a null avatar, or one without a mover, they
// keep their former listeners.
void VTSurpriselandDebug::LoadAvatarData(engine::SceneObject* avatar) {
  m_AvatarMover = avatar ? avatar->GetComponent<AvatarMover>() : nullptr;
  if (!m_AvatarMover) return;
  engine::Ref<AvatarMover> mover = m_AvatarMover;
  Bind(m_MoveTurnSlider.Get(), m_MoveTurnText.Get(), mover->MovingTurnSpeed(), [mover](float v) {
    if (mover) mover->SetMovingTurnSpeed(v);
  });
  Bind(m_AnimationSpeedSlider.Get(), m_AnimationSpeedText.Get(), mover->AnimSpeedMultiplier(), [mover](float v) {
    if (!mover) return;
    mover->SetAnimSpeedMultiplier(v);
    mover->SetStationaryTurnSpeed(v);
  });
  Bind(m_JoystickTurnSlider.Get(), m_JoystickTurnText.Get(), mover->JoystickTurnSpeed(), [mover](float v) {
    if (mover) mover->SetJoystickTurnSpeed(v);
  });
}

}  // namespace vta
