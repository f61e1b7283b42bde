/*
 * Runs the avatar gallery screen: it shows and hides tiles as the list scrolls and turns store
 * events and taps into animations, the purchase panel and dispatched actions. The start routine
 * finds the camera, registers with the user store and wires the buttons; from then on scrolling
 * drives the background and the tiles. Refresh handles two events: an offer stores the avatar and
 * its cost, which OnAvatarPurchase reads later, and a selection updates the tiles and scrolls the
 * list. An offer therefore has to come before a purchase.
 */
#include "services/avatargallery/AvatarGalleryMainRenderer.h"

#include <string>

#include "appbase/components/VTScrollViewExtensions.h"
#include "appbase/localization/TextElementExt.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/device/screen/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"
#include "services/accounts/VTAvatarDictionary.h"
#include "services/userstore/UserStore.h"

namespace vta::AvatarGallery {

namespace {
int Hash(const char* name) { return engine::Animator::StringToHash(name); }
}  // namespace

// The name is hashed on the first call and kept, so later calls cost no string work. The same
// holds for the three getters below.
int AvatarGalleryMainRenderer::s_PanelOn() {
  static const int hash = Hash("Panel_ON");
  return hash;
}
int AvatarGalleryMainRenderer::s_State() {
  static const int hash = Hash("State");
  return hash;
}
int AvatarGalleryMainRenderer::s_Selected() {
  static const int hash = Hash("Selected");
  return hash;
}
int AvatarGalleryMainRenderer::s_Normal() {
  static const int hash = Hash("Normal");
  return hash;
}

// The setup is a coroutine because its last step has to wait for the next frame.
void AvatarGalleryMainRenderer::Start() { StartCoroutine(StartRoutine()); }

engine::Routine AvatarGalleryMainRenderer::StartRoutine() {
  m_Camera = engine::Camera::Main();
  // OnScreen compares camera screen points with this rectangle, so both must be in the same pixel
  // units.
  m_ScreenRect = engine::Rect(0, 0, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height()));
  if (UserStore* store = UserStore::Instance()) {
    store->RegisterObserver(this);
    // Set only when a store was there to register with, so OnDestroy unregisters nothing that was
    // never registered.
    m_Registered = true;
  }
  if (m_CloseBtn) m_CloseBtn->onClick.AddListener([] {
    VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenPreviousContent>());
  });
  ShowStars();
  // The listeners hold this Ref and test it, so a click or scroll after the screen is gone does
  // nothing.
  engine::Ref<AvatarGalleryMainRenderer> self(this);
  if (m_Blocker) {
    // Earlier listeners are cleared first, so one tap runs one handler.
    m_Blocker->onClick.RemoveAllListeners();
    m_Blocker->onClick.AddListener([self] { if (self) self->Hide(); });
  }
  if (m_PurchaseBtn) {
    m_PurchaseBtn->onClick.RemoveAllListeners();
    m_PurchaseBtn->onClick.AddListener([self] { if (self) self->OnAvatarPurchase(); });
  }
  if (m_ScrollRect) {
    m_ScrollRect->onValueChanged.AddListener([self](engine::Vector2 position) {
      if (!self) return;
      self->RotateBackground(position);
      self->UpdateAvatarVisibility(position);
    });
  }
  // The first visibility pass measures the tiles one frame later; after that the scroll listener
  // repeats it.
  co_yield nullptr;
  UpdateAvatarVisibility(engine::Vector2{0, 0});
}

void AvatarGalleryMainRenderer::OnDestroy() {
  if (m_Unregistered || !m_Registered) return;
  m_Unregistered = true;
  // The store may be gone before this screen at shutdown, so its existence is asked first.
  if (UserStore::InstanceExists()) UserStore::Instance()->UnregisterObserver(this);
}

void AvatarGalleryMainRenderer::ShowStars() {
  auto child = Child::Current();
  if (m_UserStars) m_UserStars->text = std::to_string(child ? child->Stars() : 0);
}

void AvatarGalleryMainRenderer::Play(const std::shared_ptr<engine::AudioClip>& clip) {
  if (m_AudioSource && clip) m_AudioSource->PlayOneShot(clip);
}

void AvatarGalleryMainRenderer::RotateBackground(engine::Vector2 position) {
  if (!m_BGContainer) return;
  engine::Vector3 euler = m_BGContainer->LocalEulerAngles();
  // A scroll x of 0.25 turns the background to 45 degrees and 1 to 180; the other two angles are
  // kept.
  euler.y = position.x * 180.0f;
  m_BGContainer->SetLocalEulerAngles(euler);
}

bool AvatarGalleryMainRenderer::OnScreen(const AvatarGalleryModelRenderer& tile) const {
  engine::RectTransform* container = tile.UIContainer();
  if (!container || !m_Camera) return false;
  const auto corners = container->GetWorldCorners();
  // One of these two corners inside the screen is enough, so a tile partly scrolled out can stay
  // visible. With no container or camera the tile counts as off screen.
  for (int index : {0, 2}) {
    const engine::Vector3 screen = m_Camera->WorldToScreenPoint(corners[index]);
    if (m_ScreenRect.Contains(engine::Vector2{screen.x, screen.y})) return true;
  }
  return false;
}

// Runs on each scroll change, so Show and Hide are called only when a tile's state differs from
// its place. The position is ignored because each tile is measured directly, which is why the
// start routine can pass zero.
void AvatarGalleryMainRenderer::UpdateAvatarVisibility(engine::Vector2 /*position*/) {
  auto child = Child::Current();
  for (const auto& entry : m_ModelRenderers.Values()) {
    AvatarGalleryModelRenderer* tile = entry.Get();
    if (!tile) continue;
    const bool onScreen = OnScreen(*tile);
    if (onScreen && !tile->IsVisible)
      tile->Show();
    else if (!onScreen && tile->IsVisible)
      tile->Hide();
    if (child && static_cast<int>(tile->AvatarID()) == child->AvatarID() && tile->UIAnimator())
      tile->UIAnimator()->SetTrigger(s_Selected());
  }
}

void AvatarGalleryMainRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  if (auto panel = Flux::As<VTOpenAvatarPurchasePanel>(refreshEvent)) {
    // Kept until the buy button is tapped; the next offer overwrites both values.
    m_SelectedAvatar = panel->AvatarID;
    m_SelectedAvatarCost = panel->StarCost;
    if (m_Blocker) {
      m_Blocker->Object().SetActive(true);
      m_Blocker->SetEnabled(true);
    }
    if (m_AvatarCostStars) m_AvatarCostStars->text = std::to_string(panel->StarCost);
    TextElementExt::SetLocalizedText(m_AvatarCostInfo.Get(), PriceInfoKey, false, {std::to_string(panel->StarCost)});
    if (m_PurchaseAnimator) m_PurchaseAnimator->SetBool(s_PanelOn(), true);
  } else if (auto select = Flux::As<VTSelectAvatar>(refreshEvent)) {
    auto child = Child::Current();
    for (const auto& entry : m_ModelRenderers.Values()) {
      AvatarGalleryModelRenderer* tile = entry.Get();
      if (!tile) continue;
      // Worked out for each tile, not just the chosen one, because a purchase also ends in a
      // selection and changes what is unlocked.
      const bool unlocked = child && child->AvatarUnlocked(static_cast<int>(tile->AvatarID()));
      if (tile->UIAnimator()) tile->UIAnimator()->SetFloat(s_State(), unlocked ? 1.0f : 0.0f);
      if (static_cast<int>(tile->AvatarID()) == select->AvatarID) {
        if (tile->ModelAnimator()) tile->ModelAnimator()->SetTrigger(s_Selected());
        if (m_ScrollRect && m_ScrollRect->content && tile->UIContainer()) {
          // The tween runs on after this call, so it holds its own Ref to the content and tests it
          // at each step.
          engine::Ref<engine::RectTransform> content = m_ScrollRect->content;
          const engine::Vector2 target =
              VTScrollViewExtensions::GetSnapToPositionToBringChildIntoView(m_ScrollRect.Get(), tile->UIContainer());
          engine::Tween::To([content] { return content ? content->AnchoredPosition() : engine::Vector2{}; },
                            [content](engine::Vector2 v) { if (content) content->SetAnchoredPosition(v); }, target,
                            SnapSeconds)
              .SetSnapping(true)
              .SetLink(*content.Get());
        }
        Play(m_SelectClip);
      } else if (tile->UIAnimator()) {
        // Tiles that were not chosen go back to their normal look, which ends the mark on the
        // former one.
        tile->UIAnimator()->SetTrigger(s_Normal());
      }
    }
  }
}

void AvatarGalleryMainRenderer::OnAvatarPurchase() {
  auto child = Child::Current();
  if (!child) return;
  // A balance equal to the cost is enough. With 30 stars and a cost of 50, the text names the 20
  // that are missing.
  if (child->Stars() < m_SelectedAvatarCost) {
    TextElementExt::SetLocalizedText(m_AvatarCostInfo.Get(), MissingStarsKey, false,
                                     {std::to_string(m_SelectedAvatarCost - child->Stars())});
    // A shake already running has the former position; a second one must not take its jolted one.
    if (m_AvatarCostStars && !m_Shaking) {
      auto* rect = m_AvatarCostStars->Object().GetComponent<engine::RectTransform>();
      if (rect) {
        engine::Ref<engine::RectTransform> r(rect);
        engine::Ref<AvatarGalleryMainRenderer> self(this);
        const engine::Vector3 former = rect->AnchoredPosition3D();
        // Cleared on completion and also on kill; otherwise a shake that ended early would block
        // all later ones.
        m_Shaking = true;
        engine::Tween::Shake([r] { return r ? r->AnchoredPosition3D() : engine::Vector3{}; },
                             [r](engine::Vector3 v) { if (r) r->SetAnchoredPosition3D(v); }, 0.25f,
                             engine::Vector3{25, 25, 1}, 10, 90.0f, true)
            .SetLink(*rect)
            .OnComplete([r, self, former] {
              // Puts the label back exactly where it stood, whatever offset the last step of the
              // shake left.
              if (r) r->SetAnchoredPosition3D(former);
              if (self) self->m_Shaking = false;
            })
            .OnKill([self] { if (self) self->m_Shaking = false; });
      }
    }
    Play(m_NoStarsClip);
    return;
  }
  Play(m_PurchaseClip);
  // Copied first, so an offer reaching Refresh during the dispatches cannot change which avatar is
  // unlocked and selected.
  const int avatar = m_SelectedAvatar;
  const std::string reason = TextElementExt::Format(
      PurchaseReason, {AvatarModelTypeExtensions::Name(static_cast<AvatarModelType>(avatar))});
  // Pay, unlock, select, in this order: the tiles work out their lock state on the selection
  // event, so the unlock has to go ahead of it.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTUseStars>(m_SelectedAvatarCost, reason));
  VTDispatcher::Instance().Dispatch(std::make_shared<VTUnlockAvatar>(avatar));
  VTDispatcher::Instance().Dispatch(std::make_shared<VTSelectAvatar>(avatar));
  ShowStars();
  Hide();
}

// Undoes what an offer switched on: the blocker, both its object and the button, and the panel's
// animator flag.
void AvatarGalleryMainRenderer::Hide() {
  if (m_Blocker) {
    m_Blocker->SetEnabled(false);
    m_Blocker->Object().SetActive(false);
  }
  if (m_PurchaseAnimator) m_PurchaseAnimator->SetBool(s_PanelOn(), false);
}

}  // namespace vta::AvatarGallery
