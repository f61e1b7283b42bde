#pragma once
// A dictionary that keeps its pairs in the order they were first added and that the engine's field
// serializer can store, as two parallel lists: {"keys": [...], "values": [...]}; position i of "values"
// belongs to position i of "keys".
//
// Enumeration follows insertion order (a key that is assigned again keeps its place; an erased key that is
// added again goes to the end), so saving the same content twice writes the same lists, and the first pair
// added is the first one found. Before it is written the lists are refilled from the dictionary; after it
// is read the dictionary is refilled from the lists, position by position, in that order. Keys() and
// Values() are the lists as they were last filled, not live views.
//
// Add(pair) puts the pair into the dictionary itself as well as into the lists, so the pair is part of the
// next save; a key that is already present takes the new value and keeps its one place in the lists.
//
// The map operations are those of the standard hash map that callers use (find, count, contains, at,
// operator[], insert, emplace, try_emplace, insert_or_assign, erase, size, empty, clear, iteration).

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vta {

template <class K, class V>
class VTDictionary {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using size_type = std::size_t;
  using List = std::list<value_type>;
  using iterator = typename List::iterator;
  using const_iterator = typename List::const_iterator;

  VTDictionary() = default;
  VTDictionary(std::initializer_list<value_type> pairs) {
    for (const value_type& pair : pairs) insert(pair);
  }
  VTDictionary(const VTDictionary& other) : m_pairs(other.m_pairs), keys(other.keys), values(other.values) { Reindex(); }
  VTDictionary(VTDictionary&& other) noexcept = default;
  VTDictionary& operator=(const VTDictionary& other) {
    if (this != &other) {
      List copy(other.m_pairs);  // pairs with a const key are built anew, not assigned
      m_pairs.swap(copy);
      keys = other.keys;
      values = other.values;
      Reindex();
    }
    return *this;
  }
  VTDictionary& operator=(VTDictionary&& other) noexcept = default;

  // ---- the map ----
  iterator begin() { return m_pairs.begin(); }
  iterator end() { return m_pairs.end(); }
  const_iterator begin() const { return m_pairs.begin(); }
  const_iterator end() const { return m_pairs.end(); }
  const_iterator cbegin() const { return m_pairs.cbegin(); }
  const_iterator cend() const { return m_pairs.cend(); }
  size_type size() const { return m_pairs.size(); }
  bool empty() const { return m_pairs.empty(); }
  void clear() {
    m_index.clear();
    m_pairs.clear();
  }

  iterator find(const K& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? m_pairs.end() : it->second;
  }
  const_iterator find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? m_pairs.cend() : const_iterator(it->second);
  }
  size_type count(const K& key) const { return m_index.count(key); }
  bool contains(const K& key) const { return m_index.count(key) != 0; }

  V& at(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) throw std::out_of_range("VTDictionary::at: no such key");
    return it->second->second;
  }
  const V& at(const K& key) const {
    auto it = m_index.find(key);
    if (it == m_index.end()) throw std::out_of_range("VTDictionary::at: no such key");
    return it->second->second;
  }
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  template <class... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    if (auto it = m_index.find(key); it != m_index.end()) return {it->second, false};
    m_pairs.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::forward<Args>(args)...));
    auto added = std::prev(m_pairs.end());
    m_index.emplace(key, added);
    return {added, true};
  }
  std::pair<iterator, bool> insert(const value_type& pair) { return try_emplace(pair.first, pair.second); }
  std::pair<iterator, bool> insert(value_type&& pair) { return try_emplace(pair.first, std::move(pair.second)); }
  template <class... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    value_type pair(std::forward<Args>(args)...);
    return try_emplace(pair.first, std::move(pair.second));
  }
  template <class M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto result = try_emplace(key, std::forward<M>(value));
    if (!result.second) result.first->second = std::forward<M>(value);
    return result;
  }

  size_type erase(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return 0;
    m_pairs.erase(it->second);
    m_index.erase(it);
    return 1;
  }
  iterator erase(const_iterator position) {
    m_index.erase(position->first);
    return m_pairs.erase(position);
  }
  iterator erase(iterator position) { return erase(const_iterator(position)); }

  // Same pairs, whatever their order.
  friend bool operator==(const VTDictionary& a, const VTDictionary& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
      auto it = b.find(key);
      if (it == b.end() || !(it->second == value)) return false;
    }
    return true;
  }

  // ---- the stored lists ----
  const std::vector<K>& Keys() const { return keys; }
  const std::vector<V>& Values() const { return values; }

  void Add(const std::pair<K, V>& pair) {
    insert_or_assign(pair.first, pair.second);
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
    for (const auto& [k, v] : m_pairs) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  void OnAfterDeserialize() {
    clear();
    if (keys.size() != values.size()) {
      throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and value types are "
                               "serializable.");
    }
    for (size_t i = 0; i < keys.size(); ++i) insert_or_assign(keys[i], values[i]);
  }

  template <class Visitor>
  void Fields(Visitor& v) {
    v("keys", keys);
    v("values", values);
  }

 private:
  void Reindex() {
    m_index.clear();
    for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) m_index.emplace(it->first, it);
  }

  List m_pairs;
  std::unordered_map<K, iterator> m_index;
  std::vector<K> keys;
  std::vector<V> values;
};

}  // namespace vta
