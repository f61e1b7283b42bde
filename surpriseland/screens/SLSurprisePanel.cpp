/*
 * Shows a tapped surprise with either a play or an unlock button and carries an unlock through to
 * its AR game. Show picks the button from the current child's record; an unlock tap checks the
 * stars and the camera permission, then runs Purchase, which asks the server unless the user is a
 * guest and requests the download. Once the download is requested, the in-progress flag and the
 * screen lock stay on until FinishSurprisePurchase is called with the outcome. InternalHide closes
 * the panel and, after a success, marks the surprise visible and opens the game.
 */
#include "surpriseland/screens/SLSurprisePanel.h"

#include <string>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "content/manager/AppServiceManager.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseInfo.h"
#include "content/surprises/SurpriseStore.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/SvRequests.h"
#include "services/ServiceManager.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLStore.h"

namespace vta {

namespace {

void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

void Track(const std::string& category, const std::string& action, int surpriseID) {
  auto event = std::make_shared<AnalyticsTrackEvent>();
  event->Category = category;
  event->Action = action;
  event->Label = std::to_string(surpriseID);
  Dispatch(std::make_shared<TrackAnalyticsEventAction>(event));
}

void Message(const char* key) {
  if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(key, {}, {}, 1.3f);
}

bool IsGuest() {
  std::shared_ptr<User> user = User::Current();
  return !user || user->IsGuest();
}

// Instance is called only when a store exists; without one the price is the initial cost.
int Cost() { return SLStore::InstanceExists() ? SLStore::Instance()->SurpriseStarCost() : SLIslandClaimedStars::InitialSurpriseStarCost; }

void SetShown(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->Object().SetActive(on);
}

// The purchase turns the lock on once the camera is permitted; FinishSurprisePurchase or the
// refusal branch of Purchase turns it off. A new way out of the purchase must do the same.
void ScreenLock(bool on) {
  if (ScreenlockHelper* lock = ScreenlockHelper::Instance()) on ? lock->Show() : lock->Hide();
}

}  // namespace

// Old listeners are removed first, so running this again does not make one tap act twice. The
// handlers test their Ref before they use the panel.
void SLSurprisePanel::Start() {
  if (m_Blocker) m_Blocker->Object().SetActive(false);
  engine::Ref<SLSurprisePanel> self(this);
  if (m_PlayButton) {
    m_PlayButton->onClick.RemoveAllListeners();
    m_PlayButton->onClick.AddListener([self] {
      if (self) self->Play();
    });
  }
  if (m_Blocker) {
    m_Blocker->onClick.RemoveAllListeners();
    m_Blocker->onClick.AddListener([self] {
      if (!self) return;
      if (self->m_Blocker) self->m_Blocker->SetInteractable(false);
      self->Hide();
    });
  }
  if (m_UnlockButton) {
    m_UnlockButton->onClick.RemoveAllListeners();
    m_UnlockButton->onClick.AddListener([self] {
      if (self) self->BeginSurprisePurchase();
    });
  }
}

// Keeps its own copy of the surprise, as the purchase and the hide use it long after this call.
// The blocker is made interactable again because the previous hide switched that off.
void SLSurprisePanel::Show(const SurpriseInfo& surprise) {
  m_SurpriseInfo = std::make_shared<SurpriseInfo>(surprise);
  if (m_Blocker) {
    m_Blocker->Object().SetActive(true);
    m_Blocker->SetInteractable(true);
  }
  SetShown(m_PlayButton, false);
  SetShown(m_UnlockButton, false);
  std::shared_ptr<Child> child = Child::Current();
  std::shared_ptr<ChildSurpriseData> record = child ? child->GetSurpriseData(surprise.SurpriseID()) : nullptr;
  std::string action;
  // A record alone does not mean the surprise is owned: IsVisible must be set too, as InternalHide
  // does after an unlock.
  if (record && record->IsVisible) {
    if (m_StartTextObject) m_StartTextObject->SetActive(false);
    if (m_StarAnimator && m_StarAnimator->HasParameter("Stars")) m_StarAnimator->SetFloat("Stars", static_cast<float>(record->Level));
    SetShown(m_PlayButton, true);
    action = "Surprise Clicked";
  } else {
    if (m_StarText) {
      m_StarText->color = m_SpendColor;
      m_StarText->text = std::to_string(Cost());
    }
    if (m_StartTextObject) m_StartTextObject->SetActive(true);
    SetShown(m_UnlockButton, true);
    action = "Bubble Clicked";
  }
  Track("Surprise", action, surprise.SurpriseID());
  if (m_PanelAnimator && m_PanelAnimator->HasParameter("Panel_ON")) m_PanelAnimator->SetBool("Panel_ON", true);
}

void SLSurprisePanel::Play() {
  if (!m_SurpriseInfo) return;
  const int id = m_SurpriseInfo->SurpriseID();
  AppServiceManager::OpenARGameService(id, true);
  Track("ARGame", "Surprise Clicked", id);
  // A second tap does nothing.
  if (m_PlayButton) m_PlayButton->onClick.RemoveAllListeners();
}

void SLSurprisePanel::Hide() { StartCoroutine(InternalHide(false)); }

void SLSurprisePanel::ShakePrice() {
  if (!m_StarText) return;
  auto* rect = m_StarText->GetComponent<engine::RectTransform>();
  if (!rect) return;
  // The resting place is read only before the first shake. Read during a running shake, it would
  // be a displaced position, and the price would drift with repeated taps.
  if (!m_PricePlaced) {
    m_PricePlace = rect->AnchoredPosition3D();
    m_PricePlaced = true;
  }
  engine::Ref<engine::RectTransform> price(rect);
  const engine::Vector3 place = m_PricePlace;
  rect->SetAnchoredPosition3D(place);
  engine::Tween::Shake([price] { return price ? price->AnchoredPosition3D() : engine::Vector3(); },
                       [price](engine::Vector3 v) {
                         if (price) price->SetAnchoredPosition3D(v);
                       },
                       0.25f, {25, 25, 1}, 10, 90, true)
      .OnComplete([price, place] {
        if (price) price->SetAnchoredPosition3D(place);
      })
      .SetLink(rect->Object());
}

void SLSurprisePanel::BeginSurprisePurchase() {
  if (m_PurchaseInProgress || !m_SurpriseInfo) return;
  std::shared_ptr<Child> child = Child::Current();
  // Having exactly the price is enough: at a cost of 10, 9 stars shake the price and 10 go on.
  if (!child || child->Stars() < Cost()) {
    ShakePrice();
    return;
  }
  engine::Ref<SLSurprisePanel> self(this);
  // The flag and the lock are set only when permission is granted, so a refusal has nothing to
  // undo and the button can be tapped again.
  AppServiceManager::RequestPermission(
      VTExternal::RequestPermissionType::Camera,
      [self] {
        if (!self) return;
        self->m_PurchaseInProgress = true;
        ScreenLock(true);
        self->StartCoroutine(self->Purchase());
      },
      [] { Message(NoCameraMessage); });
}

engine::Routine SLSurprisePanel::Purchase() {
  const int id = m_SurpriseInfo ? m_SurpriseInfo->SurpriseID() : 0;
  // No server request for a guest, and no stars are taken yet: InternalHide charges them once the
  // unlock has succeeded. A missing user counts as a guest, so the user read below is not null.
  if (IsGuest()) {
    Dispatch(std::make_shared<SLBeginUnlockWithStars>(id));
    Dispatch(std::make_shared<SPDownloadRequest>(id));
    co_return;
  }
  std::shared_ptr<User> user = User::Current();
  std::shared_ptr<Child> child = Child::Current();
  ServiceRequestPtr request = std::make_shared<SvStarUnlockSurprise>(
      id, child ? child->ChildID() : Child::GuestChildID, user->LocaleText(), user->CountryID(),
      SurpriseStore::Instance()->CodeVersion());
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, ServiceManager::Instance()->GetService(request));
  engine::TaskHandle wait = task->Handle;
  co_yield wait;
  // A task that ended with an error becomes a null answer, so it shares the failure path with any
  // response code other than 200.
  ServiceRequestPtr answered = task->e ? nullptr : task->returnVal;
  if (!answered || answered->ResponseCode() != 200) {
    FinishSurprisePurchase(false);
    co_return;
  }
  std::shared_ptr<SvSurpriseState> state;
  // An unreadable body must still end the purchase, or the screen would stay locked. No stars have
  // been spent at this point.
  try {
    state = std::make_shared<SvSurpriseState>(engine::JsonUtility::FromJson<SvSurpriseState>(answered->Body()));
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[SLSurprisePanel] The unlock answer could not be read: ") + error.what());
    FinishSurprisePurchase(false);
    co_return;
  }
  // State 0 takes the stars and unlocks; state 1 unlocks without taking any; state -1 falls
  // through to the refusal below.
  if (state->State == 0) Dispatch(std::make_shared<VTUseStars>(Cost(), UnlockReason));
  if (state->State >= 0 || (state->State == -2 && IsGuest())) {
    Dispatch(std::make_shared<SPUpdateSurprise>(state, std::string()));
    Dispatch(std::make_shared<SLBeginUnlockWithStars>(id));
    Dispatch(std::make_shared<SPDownloadRequest>(id));
    co_return;
  }
  // The server refused.
  ScreenLock(false);
  ShakePrice();
  m_PurchaseInProgress = false;
}

// Ends a purchase either way. On success the finish action waits for InternalHide, which sends it
// after the panel has closed; on failure it is sent at once and the panel stays open.
void SLSurprisePanel::FinishSurprisePurchase(bool success) {
  m_PurchaseInProgress = false;
  ScreenLock(false);
  if (success) {
    StartCoroutine(InternalHide(true));
    return;
  }
  Message(NetworkMessage);
  Dispatch(std::make_shared<SLFinishUnlockWithStars>(false));
}

engine::Routine SLSurprisePanel::InternalHide(bool justUnlocked) {
  // A purchase also comes here without a tap on the blocker, so it is disabled here too; a tap
  // during the delay would otherwise start a second hide.
  if (m_Blocker) m_Blocker->SetInteractable(false);
  if (m_PanelAnimator && m_PanelAnimator->HasParameter("Panel_ON")) m_PanelAnimator->SetBool("Panel_ON", false);
  // Held across the wait, because a Show during the delay would replace m_SurpriseInfo and the
  // wrong surprise would be unlocked.
  std::shared_ptr<SurpriseInfo> surprise = m_SurpriseInfo;
  co_yield engine::WaitForSeconds{HideDelay};
  Dispatch(std::make_shared<SLCloseSurprisePanel>());
  if (m_Blocker) m_Blocker->Object().SetActive(false);
  // A plain close ends here; the rest completes an unlock.
  if (!justUnlocked || !surprise) co_return;
  const int id = surprise->SurpriseID();
  // The guest pays here, at the price before it rises; the child's record below unlocks the surprise.
  if (IsGuest()) Dispatch(std::make_shared<VTUseStars>(Cost(), UnlockReason));
  Dispatch(std::make_shared<SLFinishUnlockWithStars>(true));
  std::shared_ptr<Child> child = Child::Current();
  std::shared_ptr<ChildSurpriseData> record = child ? child->GetSurpriseData(id) : nullptr;
  // The record is copied before it is changed, so the child's own one is altered only through the
  // action. A surprise without a record starts from a default one.
  record = record ? std::make_shared<ChildSurpriseData>(*record) : std::make_shared<ChildSurpriseData>();
  record->IsVisible = true;
  Dispatch(std::make_shared<SPUpdateSurpriseData>(id, record));
  Track("Surprise", "Bubble Unlocked", id);
  AppServiceManager::OpenARGameService(id, true);
}

}  // namespace vta
