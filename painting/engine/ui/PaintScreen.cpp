/*
 * Drives the small moving parts of a paint screen: camera tilt from the gyroscope, one-shot intro
 * reporting, the pencil box, and helpers for button cells, the saved message and tap sounds. Setup
 * builds the pencils and wires the box's buttons; after that Show and Hide switch the box, with
 * the sound and animator bool set to opposite values in each. References are checked before use,
 * so a screen that lacks a part skips that step.
 */
#include "painting/engine/ui/PaintScreen.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"

namespace VTPaintEngine {

// ---- camera tilt ----

void CameraGyroscope::OnEnable() {
  m_WasGyroEnabled = engine::Input::GyroEnabled();
  if (!m_WasGyroEnabled) engine::Input::SetGyroEnabled(true);
}

// Puts back the state OnEnable found, so a gyroscope that was already on stays on.
void CameraGyroscope::OnDisable() { engine::Input::SetGyroEnabled(m_WasGyroEnabled); }

// Makes the present attitude the zero of the tilt; until this is called the base is the identity.
void CameraGyroscope::SetBaseGyroAttitude() { BaseGyroAttitude = engine::Input::Gyro().attitude; }

void CameraGyroscope::Update() {
  // The rotation since the base attitude: when both are equal this is the identity and the camera
  // does not tilt.
  const engine::Quaternion r = engine::Input::Gyro().attitude * engine::Quaternion::Inverse(BaseGyroAttitude);
  // At the default rate of 0.05 a device turn of 20 degrees leaves a tilt of about 1 degree.
  const engine::Quaternion q =
      engine::Quaternion::Lerp(engine::Quaternion::Identity(), r, engine::Mathf::Clamp01(InterpolateRate));
  // The x and y angles trade places and z is dropped, so the camera does not roll. The rotation is
  // set afresh each frame, not added up.
  const engine::Vector3 e = q.EulerAngles();
  Object().GetTransform().SetLocalRotation(engine::Quaternion::Euler(e.y, e.x, 0));
}

// ---- intro notifier and animation events ----

void IntroAnimNotifier::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& info, int) {
  if (info.normalizedTime < m_Threshold || m_Notified) return;
  // Set before the callback runs and never cleared, so entering the state again does not notify a
  // second time.
  m_Notified = true;
  if (m_Notify) m_Notify();
}

void AnimationEventListener::ExecuteAction(int i) {
  // A negative index, one past the end or an empty slot is ignored.
  if (i < 0 || i >= static_cast<int>(Actions.size()) || !Actions[static_cast<size_t>(i)]) return;
  Actions[static_cast<size_t>(i)]();
}

// ---- pencils ----

void PaintPencil::Start() {
  if (auto* button = m_PencilButton.Get()) {
    button->onClick.RemoveAllListeners();
    // Colour and callback are read at the press, so a later SetColor or a new OnPicked takes
    // effect without wiring again.
    button->onClick.AddListener([this] {
      if (OnPicked) OnPicked(m_Color);
    });
  }
}

void PaintPencil::SetColor(engine::Color c) {
  m_Color = c;
  if (auto* tint = m_TintImage.Get()) tint->color = c;
}

// Call once per set: the listeners are added without clearing earlier ones, so after a second call
// one press of close would run onClose twice.
void PencilSetRenderer::Setup(engine::Component& owner, std::function<void(engine::Color)> onPicked,
                              std::function<void()> onClose) {
  auto* source = owner.Object().GetComponent<engine::AudioSource>();
  if (!source) source = owner.Object().AddComponent<engine::AudioSource>();
  source->SetVolume(0.6f);
  m_AudioSource = source;
  GeneratePencils(onPicked);
  if (auto* next = m_NextButton.Get()) next->onClick.AddListener([this] { MoveScrollerToPosition(MoveFactor); });
  if (auto* prev = m_PrevButton.Get()) prev->onClick.AddListener([this] { MoveScrollerToPosition(-MoveFactor); });
  if (auto* close = m_CloseButton.Get()) close->onClick.AddListener([onClose] {
    if (onClose) onClose();
  });
}

void PencilSetRenderer::GeneratePencils(const std::function<void(engine::Color)>& onPicked) {
  m_Pencils.clear();
  if (!m_PencilTemplate || !m_PencilContainer) return;
  for (const engine::Color& c : m_ColorSet) {
    PaintPencil* pencil = m_PencilTemplate(m_PencilContainer->GetTransform());
    // A template that returns null is skipped, so the list can be shorter than the colour set.
    if (!pencil) continue;
    pencil->OnPicked = onPicked;
    pencil->SetColor(c);
    m_Pencils.push_back(pencil);
  }
}

// Stays true during the second HideTask waits, because the container is switched off last.
bool PencilSetRenderer::IsShown() const { return m_Container && m_Container->ActiveSelf(); }

void PencilSetRenderer::Show() {
  if (!m_Container || m_Container->ActiveSelf()) return;
  m_Container->SetActive(true);
  if (auto* animator = m_Animator.Get()) animator->SetBool("Color_selection", true);
  // Each opening starts with the strip scrolled to its middle.
  if (auto* scroll = m_ScrollView.Get()) scroll->SetHorizontalNormalizedPosition(0.5f);
  if (auto* source = m_AudioSource.Get(); source && m_OpenBoxClip) {
    source->clip = m_OpenBoxClip;
    // Pitch and position are set every time because HideTask leaves the source at pitch -1,
    // started from the clip's end.
    source->SetPitch(1);
    source->SetTimeSamples(0);
    source->Play();
  }
}

// The set is no component itself, so the owner runs the coroutine.
void PencilSetRenderer::Hide(engine::Component& owner) { owner.StartCoroutine(HideTask()); }

engine::Routine PencilSetRenderer::HideTask() {
  if (auto* animator = m_Animator.Get()) animator->SetBool("Color_selection", false);
  if (auto* source = m_AudioSource.Get(); source && m_OpenBoxClip) {
    source->clip = m_OpenBoxClip;
    source->SetPitch(-1);
    // Backward play has to start at the last sample, 44099 for a clip of 44100; the max keeps an
    // empty clip from giving -1.
    source->SetTimeSamples(std::max(0, m_OpenBoxClip->Samples() - 1));
    source->Play();
  }
  // Leaves the container active for a second so that the closing can be seen and heard.
  co_yield engine::WaitForSeconds{1.0f};
  if (m_Container) m_Container->SetActive(false);
}

void PencilSetRenderer::MoveScrollerToPosition(float delta) {
  engine::ScrollRect* scroll = m_ScrollView.Get();
  if (!scroll) return;
  // From 0.5 a step of 0.25 aims at 0.75; from 0.9 it would reach 1.15 and is clamped to 1.
  const float target = engine::Mathf::Clamp01(scroll->HorizontalNormalizedPosition() + delta);
  // Only one tween may drive the scroller. The new target counts from the position reached so far:
  // a press at 0.6 on the way to 0.75 aims at 0.85.
  if (m_CurrentMoveTween.IsActive()) m_CurrentMoveTween.Kill();
  engine::Ref<engine::ScrollRect> view = scroll;
  m_CurrentMoveTween = engine::Tween::To(
      [view]() { return view ? view->HorizontalNormalizedPosition() : 0.0f; },
      [view](float v) {
        if (view) view->SetHorizontalNormalizedPosition(v);
      },
      target, 0.5f);
}

// ---- top bar and saved message ----

void WidenButtonCells(const std::vector<engine::GridLayoutGroup*>& groups) {
  // 1920 x 1080 gives about 1.78 and widens the cells, 1024 x 768 about 1.33 and leaves them. The
  // max avoids dividing by a zero height.
  const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(std::max(1, engine::Screen::Height()));
  if (aspect <= 1.35f) return;
  for (auto* group : groups)
    if (group) group->cellSize = engine::Vector2(140, 140);
}

engine::Routine SavedMessageTask(engine::Ref<engine::Text> message) {
  if (!message) co_return;
  auto getter = [message]() { return message ? message->color : engine::Color(); };
  auto setter = [message](engine::Color c) {
    if (message) message->color = c;
  };
  // The fade is not waited for, so its 0.2 s lie within the 1.5 s below; the message is gone about
  // 3 s after the start.
  engine::Tween::Fade(getter, setter, 1, 0.2f);
  co_yield engine::WaitForSeconds{1.5f};
  engine::Tween::Fade(getter, setter, 0, 1.5f);
}

void PlayTap(engine::AudioSource* source) {
  if (source && source->clip) source->PlayOneShot(source->clip);
}

}  // namespace VTPaintEngine
