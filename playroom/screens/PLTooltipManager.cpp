#include "playroom/screens/PLTooltipManager.h"

#include "appbase/dialogs/MainMenuOverlay.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "playroom/PlayRoomStore.h"
#include "services/userstore/UserStore.h"

namespace vta {

void PLTooltipManager::Awake() {
  UserStore* users = UserStore::Instance();
  if (users && users->AllTooltipsShown()) {
    m_disabled = true;
    Object().SetActive(false);
    return;
  }
  if (_BackAudioSource) _BackAudioVolume = _BackAudioSource->Volume();
  if (_HandButton) {
    engine::Ref<PLTooltipManager> self(this);
    _HandButton->onClick.AddListener([self] {
      if (self) self->ExecuteClick();
    });
  }
}

void PLTooltipManager::Start() {
  if (m_disabled) return;
  if (!_MapButton)
    if (MainMenuOverlay* menu = MainMenuOverlay::Current()) _MapButton = menu->IslandsButton();
  if (_HandButton) _HandButton->Object().SetActive(false);
  if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", true);
  FluxStoreRenderer::Start();
}

void PLTooltipManager::Refresh(Flux::EventPtr) {
  PlayRoomStore* store = PlayRoomStore::Instance();
  const PlayRoomState state = store->State();
  if (_ActiveTooltip) {
    if (_ActiveTooltip->RequiredState == state) return;
    CloseToolTip();
    _ActiveTooltip.reset();
  }
  UserStore* users = UserStore::Instance();
  if (!users) return;
  if (state == PlayRoomState::MainMenu) {
    if (!users->IsToolTipUsed(VTToolTipType::IslandButton)) BeginTooltip(VTToolTipType::IslandButton, state);
  } else if (state == PlayRoomState::None) {
    if (!users->IsToolTipUsed(VTToolTipType::QRButton)) BeginTooltip(VTToolTipType::QRButton, state);
    else if (!users->IsToolTipUsed(VTToolTipType::MiniMapButton)) BeginTooltip(VTToolTipType::MiniMapButton, state);
  }
}

void PLTooltipManager::BeginTooltip(VTToolTipType type, PlayRoomState state) {
  StopCoroutine(_CurrentStepTask);
  switch (type) {
    case VTToolTipType::IslandButton:
      _CurrentStepTask = StartCoroutine(Sequence(1.5f, _MapButton.Get(), "SUP_ONBOARDING_1", 3.5f, 4));
      break;
    case VTToolTipType::QRButton:
      _CurrentStepTask = StartCoroutine(Sequence(2, _QRButton.Get(), "SUP_ONBOARDING_4", 2.5f, 4));
      break;
    case VTToolTipType::MiniMapButton:
      _CurrentStepTask = StartCoroutine(Sequence(2, _MiniMapButton.Get(), "SUP_ONBOARDING_10", 3, 5));
      break;
    default: break;  // the kids-room tip has no sequence
  }
  _ActiveTooltip = ToolTipInfo{type, state};
  VTDispatcher::Instance().Dispatch(std::make_shared<VTRegisterToolTip>(type));
}

engine::Routine PLTooltipManager::Sequence(float firstWait, engine::Button* target, const char* key, float fallback,
                                           float thenWait) {
  engine::Ref<engine::Button> button(target);
  co_yield engine::WaitForSeconds{firstWait};
  SelectTarget(button.Get());
  co_yield PlayVoice(key, fallback, 0);
  co_yield engine::WaitForSeconds{thenWait};
  ShowKeyMessage("");
}

engine::Routine PLTooltipManager::PlayVoice(std::string key, float fallback, float minimum) {
  if (_BackAudioSource) _BackAudioSource->SetVolume(_BackAudioSource->Volume() / 4);
  ShowKeyMessage(key);
  float length = VTLanguageManager::HasInstance() ? VTLanguageManager::Instance()->PlayVoice(key, true) : 0;
  float wait = length > 0 ? length : fallback;
  if (minimum > 0 && minimum > wait) wait = minimum;
  co_yield engine::WaitForSeconds{wait};
  if (_BackAudioSource) _BackAudioSource->SetVolume(_BackAudioVolume);
}

void PLTooltipManager::SelectTarget(engine::Button* button) {
  if (!button) return;
  _CanClick = true;
  SetPosition(button->Object());
  if (_HandButton) _HandButton->Object().SetActive(true);
  _Target = button;
}

void PLTooltipManager::ExecuteClick() {
  if (!_CanClick) return;
  _CanClick = false;
  if (_Target) _Target->onClick.Invoke();
  CloseToolTip();
}

void PLTooltipManager::CloseToolTip() {
  _CanClick = false;
  if (_HandButton) _HandButton->Object().SetActive(false);
  if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", true);
  StopCoroutine(_CurrentStepTask);
  // The voice's lowered background sound comes back with the tooltip.
  if (_BackAudioSource) _BackAudioSource->SetVolume(_BackAudioVolume);
}

void PLTooltipManager::ShowKeyMessage(const std::string& key) {
  if (key.empty()) {
    if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", true);
    return;
  }
  if (_MessageBoxAnimator) _MessageBoxAnimator->SetBool("Hidden", false);
  TextElementExt::SetLocalizedText(_MessageText.Get(), key);
}

void PLTooltipManager::SetPosition(engine::SceneObject& target) {
  auto* hand = _HandButton ? _HandButton->GetComponent<engine::RectTransform>() : nullptr;
  auto* canvasRect = _Canvas ? _Canvas->GetComponent<engine::RectTransform>() : nullptr;
  if (!hand || !canvasRect) return;
  engine::Camera* main = engine::Camera::Main();
  engine::Vector3 viewport;
  if (auto* rect = target.GetComponent<engine::RectTransform>()) {
    auto corners = rect->GetWorldCorners();
    engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    bool throughCamera = _Canvas->renderMode == engine::RenderMode::ScreenSpaceCamera && _Canvas->worldCamera;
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
  hand->SetAnchoredPosition({viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2});
}

}  // namespace vta
