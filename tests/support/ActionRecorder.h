#pragma once
// A store that keeps every action dispatched while it is attached, for tests that check what was sent.

#include <memory>
#include <vector>

#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"

namespace vta::test {

class ActionRecorder : public Flux::IFluxStore {
 public:
  explicit ActionRecorder(int storeID = 990) : m_id(storeID) {}
  int FluxStoreID() const override { return m_id; }
  void OnDispatch(Flux::ActionPtr action) override { actions.push_back(std::move(action)); }
  void RegisterObserver(Flux::IFluxStoreObserver*) override {}
  void UnregisterObserver(Flux::IFluxStoreObserver*) override {}

  void Attach() {
    VTDispatcher::Instance().RegisterStore(this);
    m_attached = true;
  }
  // Call before the engine goes (the dispatcher goes with it).
  void Detach() {
    if (m_attached) VTDispatcher::Instance().UnregisterStore(this);
    m_attached = false;
  }

  template <class A>
  std::vector<std::shared_ptr<A>> Of() const {
    std::vector<std::shared_ptr<A>> found;
    for (const auto& a : actions)
      if (auto typed = std::dynamic_pointer_cast<A>(a)) found.push_back(typed);
    return found;
  }

  std::vector<Flux::ActionPtr> actions;

 private:
  int m_id;
  bool m_attached = false;
};

}  // namespace vta::test
