#pragma once
// Small list and text helpers of the developer toolkit.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace Lorvane {

class Utils {
 public:
  // Only ASCII letters, digits, "." and "_" are kept.
  static std::string RemoveSpecialCharacters(const std::string& str);

  template <class T>
  static bool ExistsInList(const std::vector<T>& list, const T& elem) {
    return std::find(list.begin(), list.end(), elem) != list.end();
  }

  // Moves the elements, one uniformly chosen element at a time, into a new list; `list` is left empty.
  template <class T>
  static std::vector<T> Randomize(std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    while (!list.empty()) {
      const int index = engine::Random::Range(0, static_cast<int>(list.size()));
      out.push_back(std::move(list[index]));
      list.erase(list.begin() + index);
    }
    return out;
  }

  // `count` distinct integers from `min` (inclusive) to `max` (exclusive) in drawing order, from a generator
  // seeded with the millisecond part of the local time. The caller keeps `count` at most max - min (fewer
  // are returned when the range holds fewer).
  static std::vector<int> GenerateRandomList(int min, int max, int count);

  template <class T>
  static void Swap(std::vector<T>& list, int indexA, int indexB) {
    std::swap(list.at(indexA), list.at(indexB));
  }
};

}  // namespace Lorvane
