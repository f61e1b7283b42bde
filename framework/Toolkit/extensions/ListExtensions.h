#pragma once
// List helpers: the cyclic shuffle, an indexed reduce and the removal-safe walk.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "framework/Flux/FluxExtensions.h"

namespace vta {

struct ListExtensions {
  // In place: for each position p from the last down to 1, swaps the element at p with one drawn
  // uniformly from [0, p) - p itself excluded. The result is a random cyclic arrangement: no element
  // stays in its place, and two elements always swap. `draw(p)` returns an index in [0, p).
  template <class List, class Draw>
  static void Shuffle(List& list, Draw&& draw) {
    using std::swap;
    for (std::ptrdiff_t p = static_cast<std::ptrdiff_t>(list.size()) - 1; p >= 1; --p) {
      std::ptrdiff_t k = static_cast<std::ptrdiff_t>(draw(static_cast<int>(p)));
      swap(list[static_cast<size_t>(p)], list[static_cast<size_t>(k)]);
    }
  }
  template <class List>
  static void Shuffle(List& list) {
    Shuffle(list, [](int p) { return engine::Random::Range(0, p); });
  }

  // function(element, accumulated, index) -> new accumulated value.
  template <class List, class Acc, class Fn>
  static Acc Reduce(const List& list, Fn function, Acc initial) {
    Acc value = std::move(initial);
    int index = 0;
    for (const auto& e : list) value = function(e, value, index++);
    return value;
  }

  // The observer walk of the action framework: items may remove themselves (or earlier items) or append
  // new ones while they are visited.
  template <class T, class Action>
  static void ForEachRemovalSafe(std::vector<T>& list, Action&& action) {
    Flux::FluxExtensions::ForEachRemovalSafe(list, std::forward<Action>(action));
  }
};

}  // namespace vta
