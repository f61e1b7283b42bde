#pragma once
// An observer that records every refresh event a store emits (a null event, a plain refresh, is not kept).

#include <memory>
#include <vector>

#include "framework/Flux/FluxInterfaces.h"

namespace vta::test {

class EventLog : public Flux::IFluxStoreObserver {
 public:
  void Refresh(Flux::EventPtr e) override {
    if (e) events.push_back(e);
  }
  template <class E>
  std::vector<std::shared_ptr<E>> All() const {
    std::vector<std::shared_ptr<E>> found;
    for (const auto& e : events)
      if (auto typed = Flux::As<E>(e)) found.push_back(typed);
    return found;
  }
  template <class E>
  int Count() const {
    return static_cast<int>(All<E>().size());
  }
  std::vector<Flux::EventPtr> events;
};

}  // namespace vta::test
