#pragma once
// The store of an AR game as the camera service's modules see it, and the base of such stores.

#include <functional>
#include <memory>

#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "services/accounts/Child.h"

namespace vta {

class ARStoreInterface {
 public:
  using CompletionCallback = std::function<void()>;
  virtual ~ARStoreInterface() = default;
  // Starts the game: `isAR` tells AR from the fallback view; `onGameComplete` runs when the game is over;
  // `surpriseGO` is the surprise's object on the board.
  virtual void Load(bool isAR, std::shared_ptr<SurpriseLoadResult> surpriseData, CompletionCallback onGameComplete,
                    engine::SceneObject* surpriseGO) = 0;
  // Read when the module closes: an unfinished game is reported as quit.
  virtual bool IsGameCompleted() const = 0;
};

// A component store of an AR game (one live store per T).
template <class T>
class ARGameBaseStore : public Flux::FluxBaseComponentStore<T>, public ARStoreInterface {
 public:
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }

  void Load(bool isAR, std::shared_ptr<SurpriseLoadResult> surpriseData, CompletionCallback onGameComplete,
            engine::SceneObject* surpriseGO) override {
    m_IsGameCompleted = false;
    m_IsAR = isAR;
    m_SurpriseData = std::move(surpriseData);
    m_OnGameComplete = std::move(onGameComplete);
    m_SurpriseGO = surpriseGO;
  }

  bool IsAR() const { return m_IsAR; }
  const std::shared_ptr<SurpriseLoadResult>& SurpriseData() const { return m_SurpriseData; }
  engine::SceneObject* SurpriseGO() const { return m_SurpriseGO.Get(); }

  // The child has seen the surprise: the record is marked visible and handed to the user store to keep.
  void UpdateSurpriseInfo(const std::shared_ptr<ChildSurpriseData>& childData);

 protected:
  bool m_IsAR = false;
  bool m_IsGameCompleted = false;
  std::shared_ptr<SurpriseLoadResult> m_SurpriseData;
  CompletionCallback m_OnGameComplete;
  engine::Ref<engine::SceneObject> m_SurpriseGO;
};

template <class T>
void ARGameBaseStore<T>::UpdateSurpriseInfo(const std::shared_ptr<ChildSurpriseData>& childData) {
  if (!childData) return;
  childData->IsVisible = true;
  const int surpriseID = m_SurpriseData ? m_SurpriseData->SurpriseID : 0;
  VTDispatcher::Instance().Dispatch(std::make_shared<SPUpdateSurpriseData>(surpriseID, childData));
}

}  // namespace vta
