#pragma once
// A hash dictionary that the engine's field serializer can store, as two parallel lists:
// {"keys": [...], "values": [...]}; position i of "values" belongs to position i of "keys".
//
// Before it is written the lists are refilled from the dictionary (in its enumeration order); after it is
// read the dictionary is refilled from the lists, position by position. Keys() and Values() are the lists
// as they were last filled, not live views.
//
// Add(pair) puts the pair into the dictionary itself as well as into the lists, so the pair is part of the
// next save; a key that is already present takes the new value and keeps its one place in the lists.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vta {

template <class K, class V>
class VTDictionary : public std::unordered_map<K, V> {
 public:
  using Map = std::unordered_map<K, V>;
  using Map::Map;

  const std::vector<K>& Keys() const { return keys; }
  const std::vector<V>& Values() const { return values; }

  void Add(const std::pair<K, V>& pair) {
    Map::insert_or_assign(pair.first, pair.second);
    auto it = std::find(keys.begin(), keys.end(), pair.first);
    if (it != keys.end()) {
      const auto index = static_cast<size_t>(it - keys.begin());
      if (index < values.size()) {
        values[index] = pair.second;
        return;
      }
    }
    keys.push_back(pair.first);
    values.push_back(pair.second);
  }

  // Serialization callbacks of the engine's JSON utility.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [k, v] : static_cast<const Map&>(*this)) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  void OnAfterDeserialize() {
    Map::clear();
    if (keys.size() != values.size()) {
      throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and value types are "
                               "serializable.");
    }
    for (size_t i = 0; i < keys.size(); ++i) Map::insert_or_assign(keys[i], values[i]);
  }

  template <class Visitor>
  void Fields(Visitor& v) {
    v("keys", keys);
    v("values", values);
  }

 private:
  std::vector<K> keys;
  std::vector<V> values;
};

}  // namespace vta
