/*
 * Show accepts or refuses a tip, PlaceTip hangs it under the canvas with the hand on the target,
 * and TipRoutine plays the voice and later hides the bubble. The two parts end separately: the
 * bubble goes by time, while the hand waits for a tap or for Close(). m_IsActive turns away
 * further tips from Show until Close, and m_CanClick lets a tip's callback run at most once.
 */
#include "appbase/dialogs/VTClicktip.h"

#include <algorithm>

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace vta {

int VTClicktip::Hidden() {
  static const int hash = engine::Animator::StringToHash("Hidden");
  return hash;
}

engine::RectTransform* VTClicktip::HandRT() {
  if (!m_HandRT && m_HandButton) m_HandRT = dynamic_cast<engine::RectTransform*>(&m_HandButton->GetTransform());
  return m_HandRT.Get();
}

engine::RectTransform* VTClicktip::RootRT() {
  if (!m_RootRT) m_RootRT = dynamic_cast<engine::RectTransform*>(&GetTransform());
  return m_RootRT.Get();
}

void VTClicktip::Initialize() {
  if (m_HandButton) {
    engine::Ref<VTClicktip> self(this);
    // The listener holds a Ref and tests it instead of relying on a bare `this`.
    m_HandButton->onClick.AddListener([self] {
      if (self) self->OnHandClicked();
    });
  }
  Object().SetActive(false);
}

// Both must hold: a tip whose canvas has been switched off is still active but does not keep other
// guides waiting.
bool VTClicktip::IsGuiding() const { return m_IsActive && Object().ActiveInHierarchy(); }

void VTClicktip::Show(engine::Canvas* targetCanvas, engine::Transform* target, std::function<void()> callback,
                      const std::string& messageKey, float voiceDurationFallback) {
  // One guide at a time: a hub's own tip showing keeps this one away.
  if (m_IsActive || !targetCanvas || !target || IGuide::AnyOtherGuiding(this)) return;
  m_IsActive = true;
  m_CanClick = true;
  m_CallbackMethod = std::move(callback);
  // Placed before the object is switched on, so the hand does not appear at its former spot.
  PlaceTip(*targetCanvas, *target);
  Object().SetActive(true);
  StartCoroutine(TipRoutine(messageKey, voiceDurationFallback));
}

void VTClicktip::PlaceTip(engine::Canvas& canvas, engine::Transform& target) {
  engine::RectTransform* root = RootRT();
  GetTransform().SetParent(&canvas.GetTransform(), false);
  if (root) {
    root->SetSizeDelta({0, 0});
    root->SetAnchoredPosition({0, 0});
  }
  GetTransform().SetLocalScale(engine::Vector3::One());
  engine::RectTransform* hand = HandRT();
  if (!hand) return;

  engine::Vector3 viewport;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&target)) {
    const engine::Rect r = rect->GetRect();
    // The rectangle's x and y are its lower corner in local space, so adding half the size gives
    // the centre whatever the target's pivot is.
    const engine::Vector3 centre = rect->TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    // The hand stands at the target's centre and is drawn above its top edge, pointing down at it.
    const float handHeight = std::max(hand->SizeDelta().y, 1.0f);
    // For a target 100 high and a hand 200 high the pivot is -50 / 200 = -0.25, that is 50 units
    // below the hand's lower edge, which puts that edge at the target's top. The minimum of 1
    // above keeps the division from meeting zero.
    hand->SetPivot({0.5f, -(r.height / 2) / handHeight});
    // Without a camera canvas the world position can be used directly; otherwise it goes through
    // the main camera's viewport below.
    if (canvas.renderMode != engine::RenderMode::ScreenSpaceCamera || !canvas.worldCamera) {
      hand->SetPosition(centre);
      return;
    }
    engine::Camera* main = engine::Camera::Main();
    if (!main) {
      engine::Log::Warning("[VTClicktip] No main camera to place the tip; the hand stays at the canvas centre");
      return;
    }
    viewport = main->WorldToViewportPoint(centre);
  } else {
    // A 3D target has no rectangle to clear, so the middle of the hand's lower edge sits right on
    // its position.
    hand->SetPivot({0.5f, 0.0f});
    engine::Camera* main = engine::Camera::Main();
    if (!main) {
      engine::Log::Warning("[VTClicktip] No main camera to place the tip; the hand stays at the canvas centre");
      return;
    }
    viewport = main->WorldToViewportPoint(target.Position());
  }
  engine::Vector2 size;
  if (auto* canvasRect = canvas.GetRectTransform()) size = canvasRect->Size();
  // Viewport values run from 0 to 1 from the lower left, while this offset counts from the canvas
  // centre: 0.75 on a canvas 800 wide gives 600 - 400 = 200 to the right.
  hand->SetAnchoredPosition({viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2});
}

void VTClicktip::ShowBubble(const std::string& key) {
  if (key.empty()) {
    HideBubble();
    return;
  }
  if (m_MessageBoxAnimator) m_MessageBoxAnimator->SetBool(Hidden(), false);
  TextElementExt::SetLocalizedText(m_MessageText.Get(), key, false);
}

void VTClicktip::HideBubble() {
  if (m_MessageBoxAnimator) m_MessageBoxAnimator->SetBool(Hidden(), true);
  if (m_MessageText) m_MessageText->text.clear();
}

// The wait is the voice's own length, or vDuration when there is none, raised to vMinTime if that
// is longer. No voice, a fallback of 3 and a minimum of 5 wait 5 seconds; a minimum of 0 changes
// nothing.
engine::Routine VTClicktip::PlayVoice(std::string key, float vDuration, float vMinTime) {
  ShowBubble(key);
  float duration = 0;
  if (VTLanguageManager* manager = VTLanguageManager::Instance()) duration = manager->PlayVoice(key, true);
  if (!(duration > 0)) duration = vDuration;
  if (vMinTime > 0 && vMinTime > duration) duration = vMinTime;
  co_yield engine::WaitForSeconds{duration};
}

engine::Routine VTClicktip::TipRoutine(std::string key, float voiceDurationFallback) {
  engine::Routine voice = PlayVoice(key, voiceDurationFallback, 0);
  co_yield voice;
  // Counted from the end of the voice: after 3 seconds of speech the bubble goes at 7.
  co_yield engine::WaitForSeconds{kBubbleHoldSeconds};
  HideBubble();
}

void VTClicktip::OnHandClicked() {
  if (!m_CanClick) return;
  m_CanClick = false;
  // Copied because the callback may itself call Close(), which clears the member while it would be
  // running. m_IsActive is still true during the call, so a Show from inside it is ignored.
  auto callback = m_CallbackMethod;
  if (callback) callback();
  Close();
}

void VTClicktip::Close() {
  m_CanClick = false;
  GetTransform().SetParent(nullptr, false);
  // Follows the detaching, so the mark goes on the tip standing alone and not on a child of the
  // canvas.
  if (m_PersistOnLoad()) engine::DontDestroyOnLoad(&Object());
  Object().SetActive(false);
  m_IsActive = false;
  if (m_MessageBoxAnimator) m_MessageBoxAnimator->SetBool(Hidden(), true);
  m_CallbackMethod = nullptr;
}

}  // namespace vta
