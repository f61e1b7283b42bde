#pragma once
// Copying the declared state of one component into another of exactly the same type.

#include <typeinfo>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"

namespace vta {

struct ComponentExtensions {
  // When `comp` and `other` are both exactly of type T, copies every member T declares itself (its
  // VTA_FIELDS / Fields() list; members of base types are not in it) from `other` into `comp`. A member
  // whose assignment throws is skipped and the others are still copied. Nothing happens when the types
  // differ or either is null.
  template <class T>
    requires engine::json::HasFields<T>
  static void CopyFrom(T* comp, engine::Component* other) {
    if (!comp || !other || comp == other) return;
    if (typeid(*comp) != typeid(T) || typeid(*other) != typeid(T)) return;
    T& source = static_cast<T&>(*other);
    Collector collect;
    source.Fields(collect);
    Assigner assign{collect.members};
    comp->Fields(assign);
  }

 private:
  struct Collector {
    std::vector<void*> members;
    template <class U>
    void operator()(const char*, U& member) {
      members.push_back(&member);
    }
  };
  struct Assigner {
    const std::vector<void*>& members;
    size_t next = 0;
    template <class U>
    void operator()(const char*, U& member) {
      const U& from = *static_cast<const U*>(members[next++]);
      try {
        member = from;
      } catch (...) {
        // One member that cannot be copied does not stop the others.
      }
    }
  };
};

}  // namespace vta
