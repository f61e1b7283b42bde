#pragma once
// The listener list of a UI control (a click, a changed value, an ended edit). Listeners are called in the
// order they were added; one removed while the event runs is not called afterwards.

#include <functional>

#include "engine/core/Signal.h"

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) { return m_signal.Connect(std::move(listener)); }
  void RemoveListener(int id) { m_signal.Disconnect(id); }
  void RemoveAllListeners() { m_signal.DisconnectAll(); }
  int GetListenerCount() const { return static_cast<int>(m_signal.Count()); }
  void Invoke(Args... args) const { m_signal(args...); }

 private:
  Signal<Args...> m_signal;
};

}  // namespace engine
