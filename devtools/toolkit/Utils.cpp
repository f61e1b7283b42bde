/*
 * Filters text and draws distinct random integers.
 */
#include "devtools/toolkit/Utils.h"

#include <random>

#include "engine/core/Time.h"

namespace Lorvane {

std::string Utils::RemoveSpecialCharacters(const std::string& str) {
  std::string out;
  for (char c : str)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_')
      out.push_back(c);
  return out;
}

std::vector<int> Utils::GenerateRandomList(int min, int max, int count) {
  std::vector<int> out;
  if (max <= min || count <= 0) return out;
  // Widened before subtracting, since the span of two ints can overflow an int.
  const auto range = static_cast<int64_t>(max) - min;
  // Without this cap the loop below would never end once the range is used up: min 3, max 6, count
  // 10 yields 3 values.
  count = static_cast<int>(std::min<int64_t>(count, range));
  std::mt19937 generator(static_cast<uint32_t>(engine::Clock::UnixMilliseconds() % 1000));
  std::uniform_int_distribution<int> draw(min, max - 1);
  while (static_cast<int>(out.size()) < count) {
    const int value = draw(generator);
    if (!ExistsInList(out, value)) out.push_back(value);
  }
  return out;
}

}  // namespace Lorvane
