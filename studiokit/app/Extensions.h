#pragma once
// Small helpers for scene objects, hierarchies and sorted lists.

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"

namespace Tessant::StudioKit {

// The argument errors of the helpers name the argument, as "<message> (Parameter '<name>')".
class ArgumentNullError : public std::invalid_argument {
 public:
  ArgumentNullError(const std::string& parameter, const std::string& message = "Value cannot be null.")
      : std::invalid_argument(message + " (Parameter '" + parameter + "')"), paramName(parameter) {}
  std::string paramName;
};

struct Extensions {
  // The object's component of type T, added when it has none.
  template <class T>
  static T* AddComponentUnique(engine::SceneObject& object) {
    if (T* found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
  }
  // Destroys the object's component of type T when it has one.
  template <class T>
  static void RemoveComponent(engine::SceneObject& object) {
    if (T* found = object.GetComponent<T>()) engine::Destroy(found);
  }
  // Inserts into a sorted list by binary search: before the equal element found, else before the first
  // larger one. Returns the index used.
  template <class T, class Compare = std::less<T>>
  static size_t SortedInsert(std::vector<T>& elements, const T& toInsert, Compare comparer = Compare{}) {
    size_t lo = 0, hi = elements.size();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (comparer(elements[mid], toInsert))
        lo = mid + 1;
      else if (comparer(toInsert, elements[mid]))
        hi = mid;
      else {
        lo = mid;
        break;
      }
    }
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(lo), toInsert);
    return lo;
  }
  // Marks the object to survive scene loads.
  static void DontDestroyOnLoad(engine::SceneObject& object) { engine::DontDestroyOnLoad(&object); }
};

// A lazy breadth-first walk of a hierarchy, the root first. A node destroyed by the time it is reached, or
// in the ignore set, is skipped with everything below it.
class HierarchyWalk {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = engine::Transform*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = engine::Transform*;
    iterator() = default;
    explicit iterator(HierarchyWalk* walk) : m_walk(walk) { Advance(); }
    engine::Transform* operator*() const { return m_current; }
    iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    bool operator==(const iterator& o) const { return m_current == o.m_current; }

   private:
    void Advance();
    HierarchyWalk* m_walk = nullptr;
    engine::Transform* m_current = nullptr;
  };

  HierarchyWalk(engine::Transform& root, std::unordered_set<const engine::Transform*> ignore)
      : m_ignore(std::move(ignore)) {
    m_queue.emplace_back(&root);
  }
  iterator begin() { return iterator(this); }
  iterator end() { return iterator(); }

 private:
  std::deque<engine::Ref<engine::Transform>> m_queue;
  std::unordered_set<const engine::Transform*> m_ignore;
};

struct TransformExtensions {
  // The prefix, then the names from the top-most ancestor down to `transform` joined by the delimiter.
  static std::string GetFullPath(const engine::Transform& transform, const std::string& delimiter,
                                 const std::string& prefix);
  static HierarchyWalk EnumerateHierarchy(engine::Transform* root);
  static HierarchyWalk EnumerateHierarchy(engine::Transform* root, const std::unordered_set<const engine::Transform*>* ignore);
  // The box round the bounds of every 3D collider on and below the transform; zero without one.
  static engine::Bounds GetColliderBounds(engine::Transform& transform);
  // transform1 is transform2, lies below it, or has it below.
  static bool IsParentOrChildOf(const engine::Transform& transform1, const engine::Transform& transform2);
};

struct SceneObjectExtensions {
  // The top-most ancestor (the child itself when it has no parent).
  static engine::Transform* GetParentRoot(engine::Transform* child);
  // Names from the top-most ancestor down, joined by "/".
  static std::string GetFullPath(const engine::SceneObject& object);
  static void SetLayerRecursively(engine::Transform* root, int layer);
  // As above, remembering each object's former layer in `cache`.
  static void SetLayerRecursively(engine::Transform* root, int layer, std::map<engine::SceneObject*, int>& cache);
};

}  // namespace Tessant::StudioKit
