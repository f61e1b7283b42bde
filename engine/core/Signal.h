/*
 * Keeps callbacks in a shared state block under increasing ids and calls them with the arguments
 * of each emission. An id is the key for removal; the scoped form wraps it in a movable object
 * that removes the slot when destroyed. That object refers to the state only weakly, so it may
 * outlive the signal and then does nothing. There is no locking, so use of one signal from several
 * threads needs outside synchronization.
 */
#pragma once
// A multicast callback. Slots are called in connection order over a snapshot; a slot disconnected during
// an emission is not called afterwards. A Connection disconnects when it goes out of scope.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Connection {
 public:
  Connection() = default;
  Connection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
  // The source is emptied explicitly because a moved-from std::function has an unspecified value,
  // and only one object may run the disconnect.
  Connection(Connection&& o) noexcept : m_disconnect(std::exchange(o.m_disconnect, nullptr)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      m_disconnect = std::exchange(o.m_disconnect, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }
  void Disconnect() {
    // The member is emptied before the call, so a repeated or nested Disconnect finds nothing to
    // run.
    if (m_disconnect) std::exchange(m_disconnect, nullptr)();
  }
  bool Connected() const { return static_cast<bool>(m_disconnect); }

 private:
  std::function<void()> m_disconnect;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  int Connect(Slot slot) {
    int id = m_state->nextId++;
    m_state->slots.push_back({id, std::make_shared<Slot>(std::move(slot))});
    return id;
  }
  // Connects for the lifetime of the returned object.
  [[nodiscard]] Connection ConnectScoped(Slot slot) {
    int id = Connect(std::move(slot));
    std::weak_ptr<State> weak = m_state;
    return Connection([weak, id] {
      if (auto s = weak.lock()) s->Remove(id);
    });
  }
  void Disconnect(int id) { m_state->Remove(id); }
  void DisconnectAll() { m_state->slots.clear(); }
  size_t Count() const { return m_state->slots.size(); }

  void operator()(Args... args) const {
    // Copies ids and shared pointers, not the callables, so a slot that disconnects itself stays
    // alive until it returns. A slot connected during the emission first runs in the next one.
    auto snapshot = m_state->slots;
    for (auto& entry : snapshot) {
      if (!m_state->Has(entry.id)) continue;
      (*entry.slot)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Slot> slot;
  };
  struct State {
    std::vector<Entry> slots;
    int nextId = 1;
    void Remove(int id) {
      std::erase_if(slots, [id](const Entry& e) { return e.id == id; });
    }
    bool Has(int id) const {
      for (auto& e : slots)
        if (e.id == id) return true;
      return false;
    }
  };
  std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine
