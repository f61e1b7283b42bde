#pragma once
// The doubly linked list under VTQueue: nodes in queue order, head first.
//
// The list counts as empty whenever m_Head is null; Add on an empty list sets both ends. Nodes are
// shared: a node holds its successor, and its predecessor only weakly, so no chain keeps itself alive.

#include <memory>
#include <utility>

namespace vta {

template <class K, class V>
class LinkQueueNode {
 public:
  using Ptr = std::shared_ptr<LinkQueueNode>;

  LinkQueueNode(K key, V item) : Item(std::move(item)), Key(std::move(key)) {}
  LinkQueueNode(K key, V item, const Ptr& previous) : Item(std::move(item)), Key(std::move(key)) {
    SetPrevious(previous);
  }

  Ptr Previous() const { return m_Previous.lock(); }
  void SetPrevious(const Ptr& node) { m_Previous = node; }
  const Ptr& Next() const { return m_Next; }
  void SetNext(Ptr node) { m_Next = std::move(node); }

  void SetItem(K key, V item) {
    Key = std::move(key);
    Item = std::move(item);
  }

  V Item;
  K Key;

 private:
  std::weak_ptr<LinkQueueNode> m_Previous;
  Ptr m_Next;
};

template <class K, class V>
class LinkQueue {
 public:
  using Node = LinkQueueNode<K, V>;
  using NodePtr = typename Node::Ptr;

  LinkQueue() = default;
  LinkQueue(const LinkQueue&) = delete;
  LinkQueue& operator=(const LinkQueue&) = delete;
  // Unlinks node by node, so a long list is not torn down by recursion.
  ~LinkQueue() {
    NodePtr node = std::move(m_Head);
    m_Tail.reset();
    while (node) {
      NodePtr next = node->Next();
      node->SetNext(nullptr);
      node = std::move(next);
    }
  }

  bool IsEmpty() const { return m_Head == nullptr; }
  const NodePtr& Head() const { return m_Head; }
  const NodePtr& Tail() const { return m_Tail; }

  // Appends a new node and returns it.
  NodePtr Add(K key, V item) {
    if (!m_Head) {
      auto node = std::make_shared<Node>(std::move(key), std::move(item));
      m_Head = node;
      m_Tail = node;
      return node;
    }
    auto node = std::make_shared<Node>(std::move(key), std::move(item), m_Tail);
    m_Tail->SetNext(node);
    m_Tail = node;
    return node;
  }

  // Unlinks and returns the head (null when empty); the new head has no previous node.
  NodePtr RemoveFirst() {
    if (!m_Head) return nullptr;
    NodePtr first = m_Head;
    m_Head = first->Next();
    if (m_Head)
      m_Head->SetPrevious(nullptr);
    else
      m_Tail.reset();  // nothing keeps the last item alive
    first->SetNext(nullptr);
    return first;
  }

  // Unlinks any node of this list (null is ignored), fixing head and tail.
  void RemoveNode(const NodePtr& node) {
    if (!node) return;
    NodePtr previous = node->Previous();
    NodePtr next = node->Next();
    if (previous) previous->SetNext(next);
    if (next) next->SetPrevious(previous);
    if (node == m_Head) m_Head = next;
    if (node == m_Tail) m_Tail = previous;
    node->SetNext(nullptr);
    node->SetPrevious(nullptr);
  }

  // Moves a node to the tail. A node that is the tail or has no next node stays where it is.
  void SetTail(const NodePtr& node) {
    if (!node || node == m_Tail || !node->Next()) return;
    NodePtr previous = node->Previous();
    NodePtr next = node->Next();
    next->SetPrevious(previous);
    if (previous)
      previous->SetNext(next);
    else
      m_Head = next;
    m_Tail->SetNext(node);
    node->SetPrevious(m_Tail);
    m_Tail = node;
    node->SetNext(nullptr);
  }

 private:
  NodePtr m_Head;
  NodePtr m_Tail;
};

}  // namespace vta
