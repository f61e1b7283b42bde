/*
 * Keeps one process-wide waiting registry beside an atomic pointer to the running engine's
 * registry. CurrentState returns the pointed-to registry, or the waiting one while the pointer is
 * null. SetCurrentState moves the waiting entries over before it publishes the pointer, so a
 * thread that reads the new pointer finds them there.
 */
#include "engine/core/EngineState.h"

#include <atomic>

namespace engine {
namespace {

StateRegistry& Waiting() {
  static StateRegistry registry;
  return registry;
}

std::atomic<StateRegistry*> g_current{nullptr};

}  // namespace

void StateRegistry::Adopt(StateRegistry& other) {
  // Adopting itself would skip every key as already present and then clear them all.
  if (&other == this) return;
  std::scoped_lock lock(m_mutex, other.m_mutex);
  for (const void* key : other.m_order) {
    // For a key both hold, this registry's entry stays and the other's is let go by the clear
    // below.
    if (m_items.count(key)) continue;
    m_items.emplace(key, std::move(other.m_items[key]));
    m_order.push_back(key);
  }
  other.m_items.clear();
  other.m_order.clear();
}

void StateRegistry::Clear() {
  for (;;) {
    std::shared_ptr<void> last;
    {
      std::lock_guard lock(m_mutex);
      if (m_order.empty()) return;
      auto found = m_items.find(m_order.back());
      last = std::move(found->second);
      m_items.erase(found);
      m_order.pop_back();
    }
    last.reset();  // outside the lock: a destructor may look up other entries
  }
}

bool StateRegistry::Empty() {
  std::lock_guard lock(m_mutex);
  return m_order.empty();
}

StateRegistry& CurrentState() {
  StateRegistry* current = g_current.load(std::memory_order_acquire);
  return current ? *current : Waiting();
}

void SetCurrentState(StateRegistry* registry) {
  if (registry) registry->Adopt(Waiting());
  g_current.store(registry, std::memory_order_release);
}

}  // namespace engine
