/*
 * Runs a hub's guided tips, one step at a time. StartTip asks the subclass for the step through
 * StepOf and starts Sequence, which waits its turn among the guides, stands the hand at the button
 * and plays the message. A tap on the hand goes to ExecuteClick, which presses the remembered
 * target and closes the tip. SelectTarget sets _Target and _CanClick together, and a tap counts
 * only while _CanClick is set. _BackAudioVolume, read once in Awake, is the level the background
 * sound returns to.
 */
#include "content/hub/HubTooltips.h"

#include "appbase/components/BoolAnimatorController.h"
#include "appbase/dialogs/MainMenuOverlay.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/App/VTActions.h"
#include "framework/Theme/Theme.h"
#include "framework/App/VTDispatcher.h"
#include "services/userstore/UserStore.h"

namespace vta {

// Awake gives the hand its click listener only when _HandButton is already set, so these parts
// must be in place before the guide's Awake runs.
void BuildTooltipGuideParts(HubTooltips& guide, engine::Canvas* canvas) {
  engine::Transform& object = guide.GetTransform();
  guide._Canvas = canvas;
  // The hand: the click tip's look (a sun disc with a pointing hand), standing just beside the button it
  // points at, pointing at it, so the button stays in sight (SetPosition chooses the side).
  engine::Button* hand = engine::DefaultControls::CreateButton("TooltipHand", &object, {150, 150}, {0, 0}, "");
  if (auto* disc = hand->GetComponent<engine::Image>()) {
    disc->sprite = theme::DiscSprite();
    disc->color = theme::palette::Sun;
  }
  if (engine::Transform* label = hand->GetTransform().Find("Text")) label->Object().SetActive(false);
  theme::IconImage("Icon", hand->GetTransform(), "hand", 110, {0, 6}, theme::palette::Ink);
  guide._HandButton = hand;
  // Needs both _HandButton and the "Icon" child, so it comes after they are made.
  guide.PointFrom(true);
  engine::Image* bubble = theme::Panel("TooltipBubble", object, {760, 170}, {0, 300});
  bubble->raycastTarget = false;
  bubble->Object().AddComponent<engine::CanvasGroup>();
  guide._MessageBoxAnimator = bubble->Object().AddComponent<engine::Animator>(
      BoolController("TooltipBubble", "Hidden", true, false, "Shown", "Hidden", 0.3f, true));
  guide._MessageText = theme::Label("Message", bubble->GetTransform(), "", theme::type::Body, {720, 150});
}

void HubTooltips::Awake() {
  UserStore* users = UserStore::Instance();
  if (users && users->AllTooltipsShown()) {
    m_disabled = true;
    Object().SetActive(false);
    return;
  }
  if (_BackAudioSource) _BackAudioVolume = _BackAudioSource->Volume();
  if (_HandButton) {
    // The listener belongs to the button, so it holds a Ref and checks it instead of relying on
    // `this` still existing.
    engine::Ref<HubTooltips> self(this);
    _HandButton->onClick.AddListener([self] {
      if (self) self->ExecuteClick();
    });
  }
}

void HubTooltips::Start() {
  if (m_disabled) return;
  if (!_MapButton)
    if (MainMenuOverlay* menu = MainMenuOverlay::Current()) _MapButton = menu->IslandsButton();
  if (_HandButton) _HandButton->Object().SetActive(false);
  if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", true);
  // Set after the hand and bubble are hidden, so a tip started from inside RegisterWithStore is
  // not hidden again by this setup.
  m_registered = true;
  RegisterWithStore();
}

void HubTooltips::OnDestroy() {
  if (m_registered) UnregisterFromStore();
  m_registered = false;
}

// The order of the list is the priority: for QRButton then MiniMapButton, with the first used, the
// result is MiniMapButton. A missing store gives the same empty result as a list of used tips.
std::optional<VTToolTipType> HubTooltips::FirstUnused(std::initializer_list<VTToolTipType> tips) {
  UserStore* users = UserStore::Instance();
  if (!users) return std::nullopt;
  for (VTToolTipType type : tips)
    if (!users->IsToolTipUsed(type)) return type;
  return std::nullopt;
}

void HubTooltips::StartTip(VTToolTipType type) {
  StopCoroutine(_CurrentStepTask);
  if (std::optional<Step> step = StepOf(type)) _CurrentStepTask = StartCoroutine(Sequence(*step));
  VTDispatcher::Instance().Dispatch(std::make_shared<VTRegisterToolTip>(type));
}

engine::Routine HubTooltips::Sequence(Step step) {
  // The button may be destroyed during the waits below, so the raw pointer is turned into a Ref
  // before the first one. If it is gone, SelectTarget does nothing and the message still plays.
  engine::Ref<engine::Button> button(step.button);
  co_yield engine::WaitForSeconds{step.firstWait};
  // One guide at a time: the menu's tip, when it shows, goes first.
  while (IGuide::AnyOtherGuiding(this)) co_yield nullptr;
  SelectTarget(button.Get());
  engine::Routine voice = PlayVoice(step.key, step.fallback, 0);
  co_yield std::move(voice);
  co_yield engine::WaitForSeconds{step.thenWait};
  ShowKeyMessage("");
}

// The key is taken by value because the routine's frame must own it across the wait.
engine::Routine HubTooltips::PlayVoice(std::string key, float vDuration, float vMinTime) {
  if (_BackAudioSource) _BackAudioSource->SetVolume(_BackAudioSource->Volume() / 4);
  ShowKeyMessage(key);
  float length = VTLanguageManager::HasInstance() ? VTLanguageManager::Instance()->PlayVoice(key, true) : 0;
  // A recorded voice sets the wait, even when it is shorter than vDuration: a 2.5 s voice with
  // vDuration 4 waits 2.5 s, and no voice waits 4 s. A vMinTime of 3 would raise the 2.5 to 3.
  float wait = length > 0 ? length : vDuration;
  if (vMinTime > 0 && vMinTime > wait) wait = vMinTime;
  co_yield engine::WaitForSeconds{wait};
  if (_BackAudioSource) _BackAudioSource->SetVolume(_BackAudioVolume);
}

// Follows the hand, not the bubble, so the guide still counts as guiding after its message is
// hidden, until the hand is tapped or closed.
bool HubTooltips::IsGuiding() const { return _HandButton && _HandButton->Object().ActiveInHierarchy(); }

void HubTooltips::SelectTarget(engine::Button* button) {
  if (!button) return;
  _CanClick = true;
  SetPosition(button->Object());
  if (_HandButton) _HandButton->Object().SetActive(true);
  _Target = button;
}

void HubTooltips::ExecuteClick() {
  if (!_CanClick) return;
  // Cleared before the press, so a second tap, or one caused by the target's own handler, is
  // ignored.
  _CanClick = false;
  if (_Target) _Target->onClick.Invoke();
  CloseToolTip();
}

// _Target keeps its old button, but ExecuteClick will not press it until SelectTarget sets
// _CanClick again.
void HubTooltips::CloseToolTip() {
  _CanClick = false;
  if (_HandButton) _HandButton->Object().SetActive(false);
  if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", true);
  StopCoroutine(_CurrentStepTask);
  // The voice's lowered background sound comes back with the tooltip.
  if (_BackAudioSource) _BackAudioSource->SetVolume(_BackAudioVolume);
}

void HubTooltips::ShowKeyMessage(const std::string& key) {
  if (key.empty()) {
    if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", true);
    return;
  }
  if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", false);
  TextElementExt::SetLocalizedText(_MessageText.Get(), key);
}

void HubTooltips::PointFrom(bool below) {
  auto* hand = _HandButton ? _HandButton->GetComponent<engine::RectTransform>() : nullptr;
  if (!hand) return;
  // The pivot shifts the hand off the target's centre. At a height of 150, 1.6 puts the pivot 240
  // above the hand's bottom edge, so its top edge lies 90 under the centre; -0.6 puts its bottom
  // edge 90 over it.
  hand->SetPivot({0.5f, below ? 1.6f : -0.6f});
  if (engine::Transform* icon = hand->GetTransform().Find("Icon"))
    icon->SetLocalRotation(engine::Quaternion::Euler(0, 0, below ? 180.0f : 0.0f));
}

void HubTooltips::SetPosition(engine::SceneObject& target) {
  // Must come first: the side is chosen from the height the hand has just been given.
  PlaceHand(target);
  // Under a button in the top half of the screen, pointing up; over one in the bottom half, pointing
  // down: either way the hand stays on the screen.
  auto* hand = _HandButton ? _HandButton->GetComponent<engine::RectTransform>() : nullptr;
  auto* canvasRect = _Canvas ? _Canvas->GetComponent<engine::RectTransform>() : nullptr;
  if (!hand || !canvasRect) return;
  // Opposite corners average to the canvas's middle: from y 0 to 1080 that is 540, so a hand at
  // 800 goes below its target.
  const auto corners = canvasRect->GetWorldCorners();
  PointFrom(hand->GetTransform().Position().y >= (corners[0].y + corners[2].y) * 0.5f);
}

void HubTooltips::PlaceHand(engine::SceneObject& target) {
  auto* hand = _HandButton ? _HandButton->GetComponent<engine::RectTransform>() : nullptr;
  auto* canvasRect = _Canvas ? _Canvas->GetComponent<engine::RectTransform>() : nullptr;
  if (!hand || !canvasRect) return;
  engine::Camera* main = engine::Camera::Main();
  engine::Vector3 viewport;
  if (auto* rect = target.GetComponent<engine::RectTransform>()) {
    auto corners = rect->GetWorldCorners();
    engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    bool throughCamera = _Canvas->renderMode == engine::RenderMode::ScreenSpaceCamera && _Canvas->worldCamera;
    // Without a canvas camera, the target's world centre serves directly as the hand's position,
    // so no main camera is needed.
    if (!throughCamera) {
      hand->GetTransform().SetPosition(centre);
      return;
    }
    if (!main) return;
    viewport = main->WorldToViewportPoint(centre);
  } else {
    if (!main) return;
    viewport = main->WorldToViewportPoint(target.GetTransform().Position());
  }
  engine::Vector2 size = canvasRect->Size();
  // Viewport coordinates run from 0 to 1 from the lower left, while the offset is counted from the
  // canvas centre: on 1920 x 1080, (0.75, 0.5) becomes (480, 0).
  hand->SetAnchoredPosition({viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2});
}

}  // namespace vta
