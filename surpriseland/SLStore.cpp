/*
 * Decides what SurpriseLand shows and keeps its state and save data in step with the dispatched
 * actions. Initialize has to fill the save data before Start chooses between a surprise's island,
 * a requested island, home, a promotion's island and the map. Loading is asynchronous: LoadIsland
 * asks the host, OnIslandTemplateLoaded swaps the islands, and the completion made by
 * FinishLoading sets the state and tells the listeners. Claims and purchases change the save data,
 * which SaveGameDataState passes on at limited intervals and OnDestroy delivers if something was
 * held back.
 */
#include "surpriseland/SLStore.h"

#include <algorithm>

#include "appbase/model/OpenNow.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "content/manager/ContentManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/surprises/SurpriseStore.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "surpriseland/SLActions.h"

namespace vta {

namespace {

VTExternal::VTExternalInterface& Host() { return VTExternal::VTExternalInterface::Instance(); }

// The copy belongs to the caller, so it stays valid and unchanged whatever the surprise store
// later does with its own object. No surprise gives a null copy.
std::shared_ptr<SurpriseInfo> CopyOf(const SurpriseInfo* surprise) {
  return surprise ? std::make_shared<SurpriseInfo>(*surprise) : nullptr;
}

}  // namespace

// ---- opening ------------------------------------------------------------------------------------------

void SLStore::Initialize() {
  Flux::FluxBaseComponentStore<SLStore>::Initialize();
  std::string gameData;
  if (Host().GetAppContext) {
    gameData = Host().GetAppContext().GameData;
  } else {
    engine::Log::Warning("[SLStore] No host gives an app context; SurpriseLand starts with fresh save data");
  }
  // Parse gives null for empty or unreadable text; the record then stays empty and the next line
  // fills it with fresh entries.
  if (std::shared_ptr<SLSaveData> saved = SLSaveData::Parse(gameData)) m_SaveData = std::move(*saved);
  m_SaveData.AddMissingIslands();
}

void SLStore::Start() {
  const std::any payload = OpenContentPayload();

  // any_cast on a pointer gives null for another type instead of throwing, so the payload can be
  // tried type by type. A payload that holds a null state falls through to the promotions and the
  // map.
  if (const auto* state = std::any_cast<std::shared_ptr<SvSurpriseState>>(&payload); state && *state) {
    const int surpriseID = (*state)->SurpriseID;
    std::shared_ptr<Child> child = Child::Current();
    m_ChildData = child ? child->GetSurpriseData(surpriseID) : nullptr;
    std::shared_ptr<SurpriseInfo> surprise = CopyOf(SurpriseStore::Instance()->GetSurprise(surpriseID));
    // m_ChildData stays set while the island loads, because SLIslandReady reads it to choose
    // between unlocking and plain navigation. When a condition fails it is cleared below, so that
    // an island opened later does not lead to this surprise.
    if (m_ChildData && (m_ChildData->Level > 0 || m_ChildData->IsVisible) && surprise) {
      LoadIsland(surprise->IslandType(), FinishLoading(surprise, false));
      return;
    }
    m_ChildData = nullptr;
    ShowMap();
    return;
  }

  if (const auto* island = std::any_cast<IslandType>(&payload)) {
    // Home is part of the scene and is not loaded; LoadIsland would return without running the
    // completion if it found no template entry.
    if (*island == IslandType::Home) {
      ShowHome();
    } else {
      LoadIsland(*island, FinishLoading(nullptr, true));
    }
    return;
  }

  const PromoList& promotions = SurpriseStore::Instance()->Promotions();
  if (!promotions.empty()) {
    const auto& list = promotions.Values();
    // The first starting point in list order wins.
    auto start = std::find_if(list.begin(), list.end(), [](const PromotionInfo& p) { return p.IsStartingPoint(); });
    if (start != list.end()) {
      LoadIsland(start->IslandType(), FinishLoading(nullptr, true));
      return;
    }
  }
  ShowMap();
}

std::function<void()> SLStore::FinishLoading(std::shared_ptr<SurpriseInfo> surprise, bool teleport) {
  // The island may finish loading after the scene is gone. The reference then tests false and the
  // completion does nothing, where a plain pointer would dangle.
  engine::Ref<SLStore> self(this);
  return [self, surprise = std::move(surprise), teleport] {
    if (!self) return;
    // The state changes before the event goes out, so a listener that asks the store already sees
    // IslandNavigation.
    self->SetState(SurpriseLandState::IslandNavigation);
    self->EmitChanges(std::make_shared<SLIslandFinishedLoading>(surprise, teleport));
  };
}

void SLStore::ShowMap() {
  m_LoadedIsland = IslandType::Home;
  SetState(SurpriseLandState::MapNavigation);
  HideCurtain();
}

void SLStore::ShowHome() {
  m_LoadedIsland = IslandType::Home;
  SetState(SurpriseLandState::IslandNavigation);
  HideCurtain();
  EmitChanges(std::make_shared<SLIslandFinishedLoading>(nullptr, true));
}

void SLStore::HideCurtain() {
  if (VTSceneTransitionHandler* curtain = VTSceneTransitionHandler::Instance()) curtain->Hide();
}

// ---- islands ------------------------------------------------------------------------------------------

void SLStore::LoadIsland(IslandType islandType, std::function<void()> onComplete) {
  auto entry = m_IslandTemplates.find(islandType);
  if (entry == m_IslandTemplates.end()) return;

  // The second test matters after home or the map was shown, when m_LoadedIsland is Home but the
  // earlier island object may still stand. Going from Nature to Home and back to Nature finds
  // m_CurrentIsland of type Nature, so nothing is loaded; m_LoadedIsland is set back to Nature,
  // and claims and prices use its entry again.
  if (islandType == m_LoadedIsland || (m_CurrentIsland && m_CurrentIsland->IslandType() == islandType)) {
    m_LoadedIsland = islandType;
    if (onComplete) onComplete();
    return;
  }

  if (!Host().LoadResourceAsync) {
    engine::Log::Error("[SLStore] No host loads the island template " + entry->second);
    return;
  }
  engine::Ref<SLStore> self(this);
  Host().LoadResourceAsync(entry->second, [self, islandType, onComplete](VTExternal::HostObject loaded) {
    if (self) self->OnIslandTemplateLoaded(islandType, loaded, onComplete);
  });
}

void SLStore::OnIslandTemplateLoaded(IslandType islandType, const std::any& loaded, std::function<void()> onComplete) {
  // A failed load keeps the island that is there and falls back to the map.
  const std::string path = SLTemplatePath(loaded);
  if (path.empty()) {
    engine::Log::Error("[SLStore] The template of island " + std::to_string(static_cast<int>(islandType)) +
                       " did not load; showing the map");
    ShowMap();
    EmitChanges(std::make_shared<SLStateUpdated>());
    return;
  }

  // Noted before the path is overwritten: memory is cleared at the end only when an earlier
  // template was replaced, not after the first load.
  const bool hadTemplate = !m_LoadedIslandTemplate.empty();
  m_LoadedIsland = islandType;
  m_LoadedIslandTemplate = path;
  // The old island goes and its reference is cleared before the new one is made, so a failure
  // below leaves no current island behind.
  if (m_CurrentIsland) engine::Destroy(&m_CurrentIsland->Object());
  m_CurrentIsland = nullptr;

  engine::SceneObject* object = engine::Instantiate(path);
  SLIsland* island = object ? object->GetComponent<SLIsland>() : nullptr;
  if (!island) {
    engine::Log::Error("[SLStore] The island template " + path + " has no island at its root");
    if (object) engine::Destroy(object);
    ShowMap();
    EmitChanges(std::make_shared<SLStateUpdated>());
    return;
  }
  m_CurrentIsland = island;

  std::shared_ptr<std::vector<int>> claimed;
  // The pointer addresses StarList but shares ownership of the whole entry, so the list lives as
  // long as the island holds it. Without an entry the island gets null.
  if (std::shared_ptr<SLIslandClaimedStars> stars = m_SaveData.Find(islandType))
    claimed = std::shared_ptr<std::vector<int>>(stars, &stars->StarList);
  island->Init(std::move(onComplete), std::move(claimed));

  if (hadTemplate && Host().ClearMemory) Host().ClearMemory();
}

int SLStore::SurpriseStarCost() const {
  std::shared_ptr<SLIslandClaimedStars> entry = m_SaveData.Find(m_LoadedIsland);
  return entry ? entry->SurpriseStarCost : SLIslandClaimedStars::InitialSurpriseStarCost;
}

// ---- actions ------------------------------------------------------------------------------------------

void SLStore::OnDispatch(Flux::ActionPtr action) {
  if (!action) return;

  if (Flux::Is<SLOpenMap>(action)) {
    // m_LoadedIsland is kept here, unlike in ShowMap, so closing the menu returns to the same
    // island with its own claims and price.
    SetState(SurpriseLandState::MapNavigation);
    EmitChanges(std::make_shared<SLStateUpdated>());
  } else if (Flux::Is<VTMainMenuClosed>(action)) {
    SetState(SurpriseLandState::IslandNavigation);
    EmitChanges(std::make_shared<SLStateUpdated>());
  } else if (Flux::Is<VTMainMenuPlayRoomClicked>(action)) {
    ContentManager::OpenContent(ContentType::PlayRoom, {}, {}, {}, {});
  } else if (auto load = Flux::As<SLLoadIsland>(action)) {
    LoadIsland(load->Island, FinishLoading(nullptr, false));
  } else if (Flux::Is<SLIslandReady>(action)) {
    // This works once per opening: JustUnlocked is read, then cleared, and the pointer is dropped,
    // so the next island that becomes ready only hides the curtain.
    if (m_ChildData) {
      if (m_ChildData->JustUnlocked) {
        EmitChanges(std::make_shared<SLUnlockSurprise>());
      } else {
        EmitChanges(std::make_shared<SLNavigateToSurprise>());
      }
      m_ChildData->JustUnlocked = false;
      m_ChildData = nullptr;
    }
    // A successful load does not hide the curtain itself; it waits for this action, so an
    // unfinished island stays covered.
    HideCurtain();
  } else if (auto navigate = Flux::As<SLNavigateToIsland>(action)) {
    // Forced, so claims held back by the interval are written before the child moves on.
    SaveGameDataState(true);
    if (navigate->Island == IslandType::Home) {
      SetState(SurpriseLandState::IslandNavigation);
      m_LoadedIsland = IslandType::Home;
      EmitChanges(std::make_shared<SLIslandFinishedLoading>(nullptr, true));
    } else if (m_CurrentIsland && m_LoadedIsland == navigate->Island) {
      SetState(SurpriseLandState::IslandNavigation);
      EmitChanges(std::make_shared<SLIslandFinishedLoading>(nullptr, true));
    } else {
      LoadIsland(navigate->Island, FinishLoading(nullptr, true));
    }
  } else if (auto claim = Flux::As<SLClaimStar>(action)) {
    SLIslandClaimedStars& entry = m_SaveData.Ensure(m_LoadedIsland);
    // A star pays once. Claiming star 7 appends it and hands over its amount; a second claim of 7
    // finds it in the list and pays nothing.
    if (std::find(entry.StarList.begin(), entry.StarList.end(), claim->StarID) == entry.StarList.end()) {
      entry.StarList.push_back(claim->StarID);
      if (Host().AddStars) {
        Host().AddStars(claim->Amount, claim->Reason);
      } else {
        engine::Log::Warning("[SLStore] No host takes the stars of a claimed star");
      }
    }
    SaveGameDataState(false);
  } else if (auto open = Flux::As<SLOpenSurprisePanel>(action)) {
    // The panel opens from the island view only, so a request while the map or the panel itself is
    // showing is dropped.
    if (m_State != SurpriseLandState::IslandNavigation) return;
    SetState(SurpriseLandState::SurprisePanelView);
    EmitChanges(open);
  } else if (Flux::Is<SLCloseSurprisePanel>(action)) {
    SetState(SurpriseLandState::IslandNavigation);
    EmitChanges();
  } else if (auto begin = Flux::As<SLBeginUnlockWithStars>(action)) {
    m_StarsUnlockingSurpriseID = begin->SurpriseID;
    EmitChanges(begin);
  } else if (auto finish = Flux::As<SLFinishUnlockWithStars>(action)) {
    if (finish->Success) {
      // Only the loaded island's price rises, and only after a successful purchase: an entry at 30
      // goes to 40, which SurpriseStarCost returns from then on.
      m_SaveData.Ensure(m_LoadedIsland).SurpriseStarCost += StarSurpriseIncrement;
      SaveGameDataState(false);
      m_CurrentBubble = nullptr;
    }
    EmitChanges(finish);
    // Reset after the event, so listeners to the finished purchase can still ask which surprise it
    // was for.
    m_StarsUnlockingSurpriseID = -1;
  } else if (auto focus = Flux::As<SLSelectFocusedSurprise>(action)) {
    m_FocusedSurprise = focus->SurpriseInfo;
  } else if (Flux::Is<SLOnboardingNavigateSurprise>(action)) {
    m_FocusedSurprise = CopyOf(SurpriseStore::Instance()->OnBoardingSurprise());
    EmitChanges(std::make_shared<SLNavigateToSurprise>());
  } else if (auto bubble = Flux::As<SLSelectBubble>(action)) {
    m_CurrentBubble = bubble->BubbleGO;
    EmitChanges(std::make_shared<SLSelectedBubbleChanged>());
  } else if (auto avatar = Flux::As<SLAvatarSpawned>(action)) {
    m_Avatar = avatar->Avatar;
  }
}

// ---- saving -------------------------------------------------------------------------------------------

void SLStore::SaveGameDataState(bool forceUpdate) {
  const float now = engine::Time::Elapsed();
  // With a save at 100 s, a claim at 130 s is 30 s later and is only marked; one at 165 s is 65 s
  // later and is written. Since the whole record is written, that save covers the earlier claim
  // too. m_LastUpdate starts at the lowest float, so the first save passes.
  if (!forceUpdate && static_cast<double>(now) - static_cast<double>(m_LastUpdate) < SaveInterval) {
    m_Unsaved = true;  // written when the scene goes, at the latest
    return;
  }
  m_LastUpdate = now;
  m_Unsaved = false;
  if (!Host().UpdateContentGameData) {
    engine::Log::Warning("[SLStore] No host keeps SurpriseLand's game data");
    return;
  }
  Host().UpdateContentGameData(m_SaveData.ToJson());
}

void SLStore::CloseSurpriseLand() {
  if (!Host().CloseExternalApp) {
    engine::Log::Error("[SLStore] No host closes SurpriseLand");
    return;
  }
  // The current record goes along directly, without the interval, so held-back claims are
  // included.
  Host().CloseExternalApp(m_SaveData.ToJson());
}

void SLStore::OnApplicationQuit() {
  Flux::FluxBaseComponentStore<SLStore>::OnApplicationQuit();
  SaveGameDataState(true);
}

// A claim held back by the once-a-minute rule must not be lost when the child leaves another way than
// quitting (and paid again next visit). By now the app may already have made the next content the active
// one, so the data goes to the user store under SurpriseLand's own type rather than through the host.
void SLStore::OnDestroy() {
  if (m_Unsaved) {
    m_Unsaved = false;
    const ContentManager* manager = ContentManager::HasInstance() ? ContentManager::Instance() : nullptr;
    const std::shared_ptr<ContentInfo> record = manager ? manager->GetContentInfo(ContentType::Surpriseland) : nullptr;
    // The last argument carries over the sync flag of the existing content record and is true when
    // there is no record.
    VTDispatcher::Instance().Dispatch(
        std::make_shared<VTUpdateContentGameData>(ContentType::Surpriseland, m_SaveData.ToJson(), !record || record->IsDataSynced));
  }
  Flux::FluxBaseComponentStore<SLStore>::OnDestroy();
}

}  // namespace vta
