#pragma once
// A first-in-first-out queue in which every item has a key and a key is queued at most once. Queueing a
// key that is already waiting replaces its item and, unless `replace` is set, moves it to the tail: the
// newest item per key wins, and an updated key goes to the back of the line.
//
//   VTQueue<APIEndpoint, std::shared_ptr<IServiceRequest>> requests;
//   requests.Enqueue(endpoint, request, false);
//   auto next = requests.Dequeue();   // null when empty
//
// Main thread only; no locking.

#include <map>
#include <utility>

#include "framework/Toolkit/containers/LinkQueue.h"

namespace vta {

template <class K, class V>
class VTQueue {
 public:
  using Node = LinkQueueNode<K, V>;

  // A new key is appended at the tail. A queued key gets the new item and, when `replace` is false, moves
  // to the tail; when `replace` is true it keeps its place.
  void Enqueue(const K& key, V item, bool replace) {
    auto found = m_QRefs.find(key);
    if (found == m_QRefs.end()) {
      m_QRefs.emplace(key, m_Queue.Add(key, std::move(item)));
      return;
    }
    found->second->SetItem(key, std::move(item));
    if (!replace) m_Queue.SetTail(found->second);
  }

  // Removes the head and returns its item; the default of V (null) when the queue is empty.
  V Dequeue() {
    auto node = m_Queue.RemoveFirst();
    if (!node) return V{};
    m_QRefs.erase(node->Key);
    return std::move(node->Item);
  }

  // Unlinks the key's node; nothing when the key is not queued.
  void Remove(const K& key) {
    auto found = m_QRefs.find(key);
    if (found == m_QRefs.end()) return;
    m_Queue.RemoveNode(found->second);
    m_QRefs.erase(found);
  }

  bool Contains(const K& key) const { return m_QRefs.count(key) != 0; }

  // The key's item, or the default of V (null) when the key is not queued.
  V operator[](const K& key) const {
    auto found = m_QRefs.find(key);
    return found == m_QRefs.end() ? V{} : found->second->Item;
  }

  int Count() const { return static_cast<int>(m_QRefs.size()); }

 private:
  std::map<K, typename Node::Ptr> m_QRefs;
  LinkQueue<K, V> m_Queue;
};

}  // namespace vta
