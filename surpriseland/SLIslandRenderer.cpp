/*
 * Turns store events into changes in the island scene: Refresh hands each event to the grid, the
 * avatar or the dispatcher, then compares the store's state with the last one seen. A newly loaded
 * island gets a fresh grid and a bubble chosen among the surprises the child does not own, while
 * an island already shown only has the avatar moved. Beside the events, a coroutine samples the
 * frame rate and takes away shadows, post-processing and the second detail level when it is low.
 */
#include "surpriseland/SLIslandRenderer.h"

#include <algorithm>

#include "content/manager/AppServiceManager.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "content/surprises/SurpriseStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/math/Random.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLConstants.h"
#include "services/analytics/TrackedActions.h"
#include "surpriseland/navigation/AvatarRig.h"
#include "surpriseland/SLGridManager.h"
#include "surpriseland/SLIsland.h"
#include "surpriseland/SLStore.h"
#include "surpriseland/island/SLSurpriseLocator.h"
#include "surpriseland/navigation/AvatarController.h"
#include "surpriseland/navigation/SLCamera.h"

namespace vta {

namespace {

void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

}  // namespace

// The avatar is spawned before the observers are registered, so the first event that reaches
// Refresh already finds it in place.
void SLIslandRenderer::Start() {
  m_Store = SLStore::Instance();
  SpawnAvatar();
  if (m_GameCamera && m_Avatar) m_GameCamera->Follow(&m_Avatar->GetTransform(), false);
  m_Store->RegisterObserver(this);
  SurpriseStore::Instance()->RegisterObserver(this);
  m_Registered = true;
  // This is the baseline for CheckState, which acts only on a change, so the state found here does
  // not switch navigation by itself.
  m_CurrentState = m_Store->State();
  if (engine::SystemInfo::SystemMemorySize() <= LowMemoryLimit) {
    if (m_SunSource) m_SunSource->SetActive(false);
  } else {
    m_Watchdog = StartCoroutine(FrameRateWatchdog());
  }
}

void SLIslandRenderer::OnDestroy() {
  // Without a completed Start nothing was registered. The stores may also be gone before this
  // component, hence the existence checks below.
  if (!m_Registered) return;
  if (SLStore::InstanceExists()) SLStore::Instance()->UnregisterObserver(this);
  if (SurpriseStore::InstanceExists()) SurpriseStore::Instance()->UnregisterObserver(this);
  m_Registered = false;
}

// A missing child, service manager or template all leave the model null and end in the plain
// figure, so the rest of the scene can count on an avatar to follow and move.
void SLIslandRenderer::SpawnAvatar() {
  std::string path;
  std::shared_ptr<Child> child = Child::Current();
  if (child && AppServiceManager::HasInstance())
    if (AppServiceManager* services = AppServiceManager::Instance())
      path = services->GetAvatar(static_cast<AvatarModelType>(child->AvatarID()));
  engine::SceneObject* model = path.empty() ? nullptr : engine::Instantiate(path, m_Root.Get());
  if (!model) {
    engine::Log::Warning("[SLIslandRenderer] The child's avatar model is not available; a plain figure walks instead");
    model = MakePlainAvatar(m_Root.Get());
  }
  AvatarController* avatar = EquipAvatar(*model);
  avatar->Initialize(m_TargetTracker.Get(), m_InvalidTarget.Get(), m_GameCam.Get(), m_AvatarJoystick.Get());
  model->GetTransform().SetLocalScale(engine::Vector3::One() * m_AvatarScale);
  if (m_MainIslandTeleport) avatar->Reposition(*m_MainIslandTeleport);
  m_Avatar = avatar;
  if (!m_SurpriseLocatorTemplate.empty())
    if (engine::SceneObject* locator = engine::Instantiate(m_SurpriseLocatorTemplate, &model->GetTransform())) {
      locator->GetTransform().SetLocalPosition(engine::Vector3::Zero());
      locator->GetTransform().SetRotation(engine::Quaternion::Identity());
      // Local scale one under the scaled model means that the locator takes on the avatar's scale,
      // 0.35 by default.
      locator->GetTransform().SetLocalScale(engine::Vector3::One());
      m_SurpriseLocator = locator->GetComponent<SLSurpriseLocator>();
    }
  Dispatch(std::make_shared<SLAvatarSpawned>(model));
}

void SLIslandRenderer::SetNavigation(bool on) {
  if (m_Avatar) m_Avatar->ToggleNavigation(on);
}

// An event takes at most one branch. CheckState comes last, so when the state has changed, its
// choice of navigation overrides what the branch has set.
void SLIslandRenderer::Refresh(Flux::EventPtr event) {
  if (!m_Store) return;
  if (auto loaded = Flux::As<SLIslandFinishedLoading>(event)) {
    OnIslandFinishedLoading(*loaded);
  } else if (auto download = Flux::As<SPDownloadSurpriseResult>(event)) {
    // A successful download only asks for the load; the grid hears of the surprise when the load
    // result arrives as a separate event. A failure goes to the grid directly, because no load
    // result will follow to move its one-at-a-time processing on.
    if (download->Success) {
      Dispatch(std::make_shared<VTSurpriseRequestLoad>(download->SurpriseID));
    } else if (m_GridManager) {
      m_GridManager->DownloadFailed(download->SurpriseID);
    }
  } else if (auto load = Flux::As<SPLoadResult>(event)) {
    // The surprise being unlocked with stars is kept from the grid here, and this event skips
    // CheckState as well.
    if (load->SurpriseID == m_Store->StarsUnlockingSurpriseId()) return;
    if (m_GridManager) m_GridManager->FinishedLoadingSurprise(*load, true);
    if (m_Store->FocusedSurprised()) {
      // An island opened for a given surprise is not announced as ready in
      // OnIslandFinishedLoading. The announcement is made here, on a load result that arrives
      // while a surprise is focused.
      Dispatch(std::make_shared<SLIslandReady>());
    } else if (const SurpriseInfo* onboarding = SurpriseStore::Instance()->OnBoardingSurprise();
               onboarding && onboarding->SurpriseID() == load->SurpriseID) {
      Dispatch(std::make_shared<SLOnboardingNavigateSurprise>());
    }
  } else if (Flux::Is<SLUnlockSurprise>(event)) {
    engine::Ref<SLIslandRenderer> self(this);
    // Walking is off between the start and the completion callback. Both may run after this
    // component is destroyed, so they go through a Ref.
    SLSurpriseLocationPoint* point = m_GridManager ? m_GridManager->BeginShowSurprise(
                                         m_Store->FocusedSurprised(), true,
                                         [self] { if (self) self->SetNavigation(false); },
                                         [self] { if (self) self->SetNavigation(true); })
                                                   : nullptr;
    // A surprise that was not placed has nothing to reveal: walking goes on.
    if (!point) SetNavigation(true);
  } else if (Flux::Is<SLNavigateToSurprise>(event)) {
    // No callbacks are passed, so walking stays on while the surprise is shown.
    if (m_GridManager) m_GridManager->BeginShowSurprise(m_Store->FocusedSurprised(), false, nullptr, nullptr);
    SetNavigation(true);
  } else if (auto finish = Flux::As<SLFinishUnlockWithStars>(event)) {
    if (finish->Success) {
      engine::Ref<SLIslandRenderer> self(this);
      if (m_GridManager)
        m_GridManager->PopBubbleAndShowSurprise([self] { if (self) self->SetNavigation(false); },
                                                [self] { if (self) self->SetNavigation(true); });
      // The owned list is read again instead of reusing an earlier one, since it decides which
      // surprises can still go into a bubble.
      LoadBubble(m_Store->LoadedIsland(), GetIslandUnlockedSurprisesList(m_Store->LoadedIsland()));
    }
  }
  CheckState();
}

// There are three cases: Home has no streamed island, so the avatar just returns to its start; a
// different island object is set up in full; the same object as before needs only a move.
void SLIslandRenderer::OnIslandFinishedLoading(const SLIslandFinishedLoading& loaded) {
  if (m_Store->LoadedIsland() == IslandType::Home) {
    if (m_Avatar && m_MainIslandTeleport) m_Avatar->Reposition(*m_MainIslandTeleport);
    if (m_GridManager) m_GridManager->OnTeleport();
    Dispatch(std::make_shared<SLIslandReady>());
    return;
  }
  SLIsland* island = m_Store->CurrentIsland();
  if (!island) return;
  if (island != m_CurrentIsland.Get()) {
    m_CurrentIsland = island;
    island->GetTransform().SetParent(m_Root.Get(), true);
    // The island's own target is skipped when a surprise came with the event, because the avatar
    // is then sent to that surprise's location further down.
    if (loaded.Teleport && !loaded.SurpriseInfo && m_Avatar && island->TeleportTarget)
      m_Avatar->Reposition(*island->TeleportTarget);
    std::vector<std::shared_ptr<SurpriseInfo>> owned = GetIslandUnlockedSurprisesList(island->IslandType());
    engine::Transform* avatar = m_Avatar ? &m_Avatar->GetTransform() : nullptr;
    if (loaded.SurpriseInfo) {
      // The focus is selected before the grid starts on the island, since Refresh decides by the
      // focused surprise what a load result leads to.
      Dispatch(std::make_shared<SLSelectFocusedSurprise>(loaded.SurpriseInfo));
      if (m_GridManager) m_GridManager->ResetGrid(island, avatar, owned, loaded.SurpriseInfo);
      auto& locations = island->SurpriseLocationData();
      auto location = locations.find(loaded.SurpriseInfo->IslandPositionID());
      // A position that the island does not list leaves the avatar where it stands.
      if (location != locations.end() && m_Avatar)
        m_Avatar->Reposition(location->second.m_Position, location->second.m_Rotation);
    } else {
      if (m_GridManager) m_GridManager->ResetGrid(island, avatar, owned, nullptr);
      Dispatch(std::make_shared<SLIslandReady>());
    }
    LoadBubble(m_Store->LoadedIsland(), owned);
    Dispatch(std::make_shared<SLTrackIsland>(m_Store->LoadedIsland()));
    return;
  }
  // The grid and the bubble still belong to this island object, so neither is rebuilt; the grid is
  // only told of the jump, after the avatar has moved.
  if (m_Avatar && island->TeleportTarget) m_Avatar->Reposition(*island->TeleportTarget);
  if (m_GridManager) m_GridManager->OnTeleport();
  Dispatch(std::make_shared<SLIslandReady>());
}

void SLIslandRenderer::CheckState() {
  if (!m_Store || m_Store->State() == m_CurrentState) return;
  m_CurrentState = m_Store->State();
  // The root is only ever switched on here; entering map navigation leaves it as it is and merely
  // stops the walking.
  if (m_Root && m_CurrentState != SurpriseLandState::MapNavigation) m_Root->Object().SetActive(true);
  SetNavigation(m_CurrentState == SurpriseLandState::IslandNavigation);
}

std::vector<std::shared_ptr<SurpriseInfo>> SLIslandRenderer::GetIslandUnlockedSurprisesList(IslandType islandType) const {
  std::vector<std::shared_ptr<SurpriseInfo>> owned;
  std::shared_ptr<Child> child = Child::Current();
  SurpriseStore* surprises = SurpriseStore::Instance();
  for (int id : surprises->GetIslandSurprises(islandType)) {
    std::shared_ptr<ChildSurpriseData> record = child ? child->GetSurpriseData(id) : nullptr;
    const SurpriseInfo* info = surprises->GetSurprise(id);
    // Each entry is a copy that the grid and the bubble can hold on to without depending on the
    // store's object. With no current child there are no records, and the list stays empty.
    if (record && record->IsVisible && info) owned.push_back(std::make_shared<SurpriseInfo>(*info));
  }
  return owned;
}

// Picks at random among the island's surprises that are not in the unlocked list. With ids 4, 7, 9
// and 7 unlocked, the candidates are 4 and 9, and the draw is made with bounds 0 and 2.
void SLIslandRenderer::LoadBubble(IslandType islandType, const std::vector<std::shared_ptr<SurpriseInfo>>& unlockedList) {
  SurpriseStore* surprises = SurpriseStore::Instance();
  const std::vector<int> ids = surprises->GetIslandSurprises(islandType);
  if (ids.empty()) {
    // An island without surprises clears the bubble selection by sending the action with no object
    // and no surprise.
    Dispatch(std::make_shared<SLSelectBubble>());
    return;
  }
  std::vector<int> candidates = ids;
  if (!unlockedList.empty()) {
    // Equal sizes mean that everything is owned, provided the list is a subset of the island's
    // ids, as GetIslandUnlockedSurprisesList yields for the same island. The current selection is
    // then left alone.
    if (unlockedList.size() == ids.size()) return;
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](int id) {
                                      return std::any_of(unlockedList.begin(), unlockedList.end(), [id](const auto& s) {
                                        return s && s->SurpriseID() == id;
                                      });
                                    }),
                     candidates.end());
  }
  if (candidates.empty()) return;
  const int chosen = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  const SurpriseInfo* info = surprises->GetSurprise(chosen);
  if (!info) return;
  auto surprise = std::make_shared<SurpriseInfo>(*info);
  engine::SceneObject* bubble = m_GridManager ? m_GridManager->SpawnBubble(surprise) : nullptr;
  if (!bubble) {
    // With no bubble placed, the locator is given no target, so it does not keep the previous one.
    if (m_SurpriseLocator) m_SurpriseLocator->Initialize(nullptr);
    return;
  }
  if (m_SurpriseLocator) m_SurpriseLocator->Initialize(&bubble->GetTransform());
  Dispatch(std::make_shared<SLSelectBubble>(bubble, surprise));
}

// Alternates five seconds of measuring with five seconds of rest for as long as the component
// runs. It goes on after the first reduction because an island loaded later can bring a second
// detail level of its own. Nothing is switched back on when the rate recovers.
engine::Routine SLIslandRenderer::FrameRateWatchdog() {
  while (true) {
    float sum = 0;
    int count = 0;
    const float windowEnd = engine::Time::Elapsed() + WatchWindow;
    while (engine::Time::Elapsed() < windowEnd) {
      co_yield engine::WaitForEndOfFrame{};
      // Smoothing keeps one slow frame from deciding the result: from 1/30 s, a single frame of
      // 0.1 s raises the value to only 0.04 s, which counts as 25 frames per second instead of 10.
      // The value carries over from one window to the next.
      m_DeltaTime += (engine::Time::UnscaledDeltaTime() - m_DeltaTime) * DeltaSmoothing;
      if (m_DeltaTime > 0) sum += 1.0f / m_DeltaTime;
      ++count;
    }
    // The mean is taken over the smoothed rate of each frame, not as frames divided by seconds;
    // the count check avoids dividing by zero.
    if (count > 0 && sum / static_cast<float>(count) < static_cast<float>(SLConstants::MinFPS)) {
      if (!m_DisabledShadows) {
        if (m_SunSource) m_SunSource->SetActive(false);
        m_DisabledShadows = true;
      }
      if (m_PostProcess) m_PostProcess->SetEnabled(false);
      if (SLIsland* island = m_Store ? m_Store->CurrentIsland() : nullptr)
        if (island->IsLOD2Loaded()) island->DespawnLod2();
    }
    co_yield engine::WaitForSeconds{WatchWindow};
  }
}

}  // namespace vta
