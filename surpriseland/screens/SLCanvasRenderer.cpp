/*
 * Drives the SurpriseLand canvas: buttons send requests out, and events from the observed stores
 * come back through Refresh. There a change of the store's state first swaps the map view and the
 * island UI, and then the event itself updates the stars, the welcome panel or the surprise panel.
 * One flag ties the registration in Start to the release in OnDestroy.
 */
#include "surpriseland/screens/SLCanvasRenderer.h"

#include "appbase/dialogs/MainMenuOverlay.h"
#include "appbase/dialogs/VTClicktip.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "content/manager/ContentManager.h"
#include "content/hub/HubButtons.h"
#include "content/manager/ParentalAreaEntry.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"
#include "services/userstore/UserStore.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLConstants.h"
#include "surpriseland/SLStore.h"
#include "surpriseland/screens/SLStarView.h"
#include "surpriseland/screens/SLSurprisePanel.h"

namespace vta {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Without a current child the count is 0, so the star view can be filled in either case.
int ChildStars() {
  std::shared_ptr<Child> child = Child::Current();
  return child ? child->Stars() : 0;
}

}  // namespace

// Hides the panels first; the island UI appears once Refresh sees a state other than the map. The
// observers are registered last, when panels and buttons are ready for events.
void SLCanvasRenderer::Start() {
  m_MainCanvas = GetComponentInParent<engine::Canvas>();
  SetActive(m_UnlockWelcomePanel, false);
  SetActive(m_IslandUI, false);
  SetActive(m_BlockerUI, false);
  if (m_StarView) m_StarView->Init(ChildStars());
  engine::Ref<SLCanvasRenderer> self(this);
  if (m_OpenMapButton) m_OpenMapButton->onClick.AddListener([self] {
    if (self) self->OnMainMenuClicked();
  });
  if (m_ParentalDashboard) m_ParentalDashboard->onClick.AddListener([] { OpenParentalAreaBehindGate(); });
  if (m_QRButton) m_QRButton->onClick.AddListener([self] {
    if (self) self->OnQRClick();
  });
  SLStore::Instance()->RegisterObserver(this);
  if (UserStore::InstanceExists()) UserStore::Instance()->RegisterObserver(this);
  SurpriseStore::Instance()->RegisterObserver(this);
  m_Registered = true;
}

void SLCanvasRenderer::OnDestroy() {
  // An object destroyed before its Start has nothing to release.
  if (!m_Registered) return;
  // The stores are checked one by one, since some may be gone before this canvas.
  if (SLStore::InstanceExists()) SLStore::Instance()->UnregisterObserver(this);
  if (UserStore::InstanceExists()) UserStore::Instance()->UnregisterObserver(this);
  if (SurpriseStore::InstanceExists()) SurpriseStore::Instance()->UnregisterObserver(this);
  m_Registered = false;
}

// Only dispatches the action; the canvas itself changes when Refresh sees a new store state.
void SLCanvasRenderer::OnMainMenuClicked() { VTDispatcher::Instance().Dispatch(std::make_shared<SLOpenMap>()); }

void SLCanvasRenderer::OnQRClick() {
  // The callback passes an empty state pointer, so SurpriseLand is opened without a particular
  // surprise.
  OpenQRScanner("SurpriseLand", [] { ContentManager::OpenSurpriseland(std::shared_ptr<SvSurpriseState>{}); });
}

// The state is compared before the null check on the event, so a call without an event still
// brings the canvas up to date.
void SLCanvasRenderer::Refresh(Flux::EventPtr event) {
  if (!SLStore::InstanceExists()) return;
  SLStore* store = SLStore::Instance();
  // Acts on changes only; otherwise each event would restart the tips and the curtain's timer.
  if (store->State() != m_CurrentState) {
    m_CurrentState = store->State();
    if (m_CurrentState == SurpriseLandState::MapNavigation) {
      if (VTClicktip::HasInstance() && VTClicktip::Instance()->IsActive()) VTClicktip::Instance()->Close();
      SetActive(m_IslandUI, false);
      if (MainMenuOverlay* menu = MainMenuOverlay::Current()) menu->Show();
    } else {
      SetActive(m_BlockerUI, false);
      SetActive(m_IslandUI, true);
      // Reached also on a change between two states that are not the map, so tips still running
      // from the earlier change are stopped before new ones start.
      StopCoroutine(m_Onboarding);
      m_Onboarding = StartCoroutine(ShowQRAndMapTips(m_MainCanvas, m_QRButton, m_OpenMapButton));
      // The curtain is looked up when the second has passed, as it may be gone by then.
      Invoke([] {
        if (VTSceneTransitionHandler* curtain = VTSceneTransitionHandler::Instance()) curtain->Hide();
      }, 1.0f);
    }
  }
  if (!event) return;
  if (Flux::Is<VTStarsUpdated>(event)) {
    if (m_StarView) m_StarView->UpdateStars(ChildStars());
  } else if (Flux::Is<SLUnlockSurprise>(event)) {
    StartCoroutine(Welcome());
  } else if (auto open = Flux::As<SLOpenSurprisePanel>(event)) {
    if (const SurpriseInfo* surprise = SurpriseStore::Instance()->GetSurprise(open->SurpriseID))
      if (m_SurprisePanel) m_SurprisePanel->Show(*surprise);
  } else if (auto download = Flux::As<SPDownloadSurpriseResult>(event)) {
    // Only a failure ends the purchase here; after a successful download the load result below
    // does so.
    if (!download->Success && m_SurprisePanel) m_SurprisePanel->FinishSurprisePurchase(false);
  } else if (auto load = Flux::As<SPLoadResult>(event)) {
    // The result counts only for the surprise being unlocked with stars, and only while the panel
    // view is the current state.
    if (store->State() == SurpriseLandState::SurprisePanelView && load->SurpriseID == store->StarsUnlockingSurpriseId() &&
        m_SurprisePanel)
      m_SurprisePanel->FinishSurprisePurchase(load->Success);
  }
}

// Shows the welcome panel for WelcomeDuration in all: the voice starts after WelcomeVoiceDelay and
// the second wait is the remainder, so the duration must not be shorter than the delay.
engine::Routine SLCanvasRenderer::Welcome() {
  if (m_UnlockWelcomeText) TextElementExt::SetLocalizedText(m_UnlockWelcomeText.Get(), SLConstants::WelcomeHome);
  SetActive(m_UnlockWelcomePanel, true);
  co_yield engine::WaitForSeconds{WelcomeVoiceDelay};
  if (VTLanguageManager* languages = VTLanguageManager::Instance()) languages->PlayVoice(SLConstants::WelcomeHome, false);
  co_yield engine::WaitForSeconds{WelcomeDuration - WelcomeVoiceDelay};
  SetActive(m_UnlockWelcomePanel, false);
}

}  // namespace vta
