#pragma once
// The list walk used to notify observers. It tolerates the list changing under it while an item is being
// visited:
//  - an item that removes itself (or an item before it) does not make the next item miss its turn;
//  - an item appended during the walk is visited in the same walk;
//  - an item removed behind the current position is simply skipped.
// The walk steps back by one slot at most, so removing several earlier items in one call may skip some.

#include <cstddef>
#include <vector>

namespace Flux {

struct FluxExtensions {
  template <class T, class Action>
  static void ForEachRemovalSafe(std::vector<T>& list, Action&& action) {
    std::ptrdiff_t i = 0;
    while (i < static_cast<std::ptrdiff_t>(list.size())) {
      const size_t countBefore = list.size();
      T item = list[static_cast<size_t>(i)];
      action(item);
      if (i >= static_cast<std::ptrdiff_t>(list.size())) break;
      if (list.size() < countBefore && !(list[static_cast<size_t>(i)] == item)) --i;
      ++i;
    }
  }
};

}  // namespace Flux
