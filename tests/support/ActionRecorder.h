#pragma once
// The one recorder of what the app's stores are sent and send: attached to the dispatcher it keeps every
// action dispatched; registered as an observer of a store it keeps every event that store emits (a null
// event, a plain refresh, is not kept).

#include <memory>
#include <string>
#include <vector>

#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"

namespace vta::test {

// A name for the actions of one kind, for Names().
template <class A>
struct Named {
  const char* name;
};

class ActionRecorder : public Flux::IFluxStore, public Flux::IFluxStoreObserver {
 public:
  explicit ActionRecorder(int storeID = 990) : m_id(storeID) {}
  int FluxStoreID() const override { return m_id; }
  void OnDispatch(Flux::ActionPtr action) override { actions.push_back(std::move(action)); }
  void RegisterObserver(Flux::IFluxStoreObserver*) override {}
  void UnregisterObserver(Flux::IFluxStoreObserver*) override {}
  void Refresh(Flux::EventPtr event) override {
    if (event) events.push_back(std::move(event));
  }

  void Attach() {
    VTDispatcher::Instance().RegisterStore(this);
    m_attached = true;
  }
  // Call before the engine goes (the dispatcher goes with it).
  void Detach() {
    if (m_attached) VTDispatcher::Instance().UnregisterStore(this);
    m_attached = false;
  }

  // The recorded actions of type T, in order.
  template <class T>
  std::vector<std::shared_ptr<T>> Of() const {
    return Typed<T>(actions);
  }
  template <class T>
  int Count() const {
    return static_cast<int>(Of<T>().size());
  }
  // The recorded events of type T, in order.
  template <class T>
  std::vector<std::shared_ptr<T>> Events() const {
    return Typed<T>(events);
  }
  template <class T>
  int EventCount() const {
    return static_cast<int>(Events<T>().size());
  }
  // The recorded actions of the given kinds, each as its name, in the order they were dispatched:
  // Names(Named<Opened>{"opened"}, Named<Closed>{"closed"}) == {"opened", "closed"}.
  template <class... A>
  std::vector<std::string> Names(Named<A>... named) const {
    std::vector<std::string> found;
    for (const auto& a : actions) ((Flux::Is<A>(a) ? found.push_back(named.name) : void()), ...);
    return found;
  }
  void Clear() {
    actions.clear();
    events.clear();
  }

  std::vector<Flux::ActionPtr> actions;
  std::vector<Flux::EventPtr> events;

 private:
  template <class T, class P>
  static std::vector<std::shared_ptr<T>> Typed(const std::vector<std::shared_ptr<P>>& list) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& item : list)
      if (auto typed = std::dynamic_pointer_cast<T>(item)) found.push_back(std::move(typed));
    return found;
  }

  int m_id;
  bool m_attached = false;
};

}  // namespace vta::test
