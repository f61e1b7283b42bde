#pragma once
// The base of a game's first-time hint renderer: it registers with the hint store and then with its
// game's store when it starts, and unregisters from both, once, when destroyed.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/hints/OnBoardingStore.h"

namespace vta {

template <class GameStore>
class GameHintRenderer : public Flux::FluxBaseRenderer {
 public:
  void Start() override {
    m_unregistered = false;
    OnBoardingStore::Instance().RegisterObserver(this);
    m_gameStore = GameStore::Instance();
    m_gameStore->RegisterObserver(this);
  }
  void OnDestroy() override {
    if (m_unregistered) return;
    m_unregistered = true;
    OnBoardingStore::Instance().UnregisterObserver(this);
    if (GameStore::InstanceExists()) GameStore::Instance()->UnregisterObserver(this);
  }

 protected:
  // The game's store while the hint applies (the section asks for hints), else null.
  GameStore* HintingGame() const {
    GameStore* store = m_gameStore.Get();
    return store && store->ShowOnBoarding ? store : nullptr;
  }

 private:
  engine::Ref<GameStore> m_gameStore;
  // Until it starts it is registered nowhere.
  bool m_unregistered = true;
};

}  // namespace vta
