#pragma once
// State that lives as long as one engine. The device stand-ins, the process-wide services and the
// singletons of the layers above keep what they hold in the running engine's registry, so destroying the
// engine is the reset: everything it held is destroyed with it, and a second engine in the same process
// starts clean.
//
//   struct ScreenState { int width = 1920; ... };
//   ScreenState& S() { return engine::EngineState<ScreenState>(); }
//
//   static inline engine::EngineLocal<bool> Started{false};   // a static member, one value per engine
//
// With no engine running, the state goes to a waiting registry that the next engine takes over, so what a
// program or a test sets up before it starts the engine (settings given on the command line, a scripted
// device answer) is there once it runs. What must outlive every engine (the data folders, the shipped
// settings) is plain process state and stays out of here.
//
// Entries are made on first use and destroyed in reverse order of making, after the engine's scenes are
// gone. Lookups are thread-safe; the state itself guards what workers share through it.

#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// A key of its own for each type kept in registries.
template <class T>
const void* TypeKey() {
  static const char tag = 0;
  return &tag;
}
}  // namespace detail

class StateRegistry {
 public:
  StateRegistry() = default;
  ~StateRegistry() { Clear(); }
  StateRegistry(const StateRegistry&) = delete;
  StateRegistry& operator=(const StateRegistry&) = delete;

  // The entry of type T, made (default-constructed) on first use; `made` tells whether this call made it.
  template <class T>
  T& Get(bool* made = nullptr) {
    return GetKeyed<T>(detail::TypeKey<T>(), [] { return std::make_shared<T>(); }, made);
  }

  // The entry under `key`, made by `make` on first use.
  template <class T, class Make>
  T& GetKeyed(const void* key, Make&& make, bool* made = nullptr) {
    // Made under the lock (recursive: a constructor may use other entries).
    std::lock_guard lock(m_mutex);
    auto found = m_items.find(key);
    if (found != m_items.end()) {
      if (made) *made = false;
      return *static_cast<T*>(found->second.get());
    }
    std::shared_ptr<T> item = make();
    m_items.emplace(key, item);
    m_order.push_back(key);
    if (made) *made = true;
    return *item;
  }

  // The entry of type T, or nullptr when none was made.
  template <class T>
  T* Find() {
    std::lock_guard lock(m_mutex);
    auto found = m_items.find(detail::TypeKey<T>());
    return found == m_items.end() ? nullptr : static_cast<T*>(found->second.get());
  }

  // Takes over the entries of `other` that this registry lacks; `other` is left empty.
  void Adopt(StateRegistry& other);
  // Destroys every entry, the last made first. An entry made while others are being destroyed is
  // destroyed too.
  void Clear();
  bool Empty();

 private:
  std::recursive_mutex m_mutex;
  std::unordered_map<const void*, std::shared_ptr<void>> m_items;
  std::vector<const void*> m_order;  // keys in the order the entries were made
};

// The running engine's registry; with no engine running, the one the next engine takes over.
StateRegistry& CurrentState();

template <class T>
T& EngineState() {
  return CurrentState().Get<T>();
}

// A value of which each engine has its own, starting from `initial`: for static members and other
// variables that must not carry one engine's value into the next.
template <class T>
class EngineLocal {
 public:
  EngineLocal() = default;
  explicit EngineLocal(T initial) : m_initial(std::move(initial)) {}
  EngineLocal(const EngineLocal&) = delete;
  EngineLocal& operator=(const EngineLocal&) = delete;

  T& Get() const {
    return CurrentState().GetKeyed<T>(this, [this] { return std::make_shared<T>(m_initial); });
  }
  operator T&() const { return Get(); }
  EngineLocal& operator=(T value) {
    Get() = std::move(value);
    return *this;
  }
  // Tests the value itself (a pointer, a shared pointer) where a bool is asked for.
  explicit operator bool() const
    requires(!std::is_same_v<T, bool> && std::is_constructible_v<bool, T&>)
  {
    return static_cast<bool>(Get());
  }
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, EngineLocal>)
  friend bool operator==(const EngineLocal& local, const U& other) {
    return local.Get() == other;
  }
  T& operator*() const { return Get(); }
  // Reaches through a pointer or a smart pointer to what it points to; else to the value.
  decltype(auto) operator->() const {
    if constexpr (std::is_pointer_v<T> || requires(T& t) { t.operator->(); }) {
      return Get();
    } else {
      return &Get();
    }
  }

 private:
  T m_initial{};
};

// Used by the engine: makes `registry` current (nullptr: the waiting registry again).
void SetCurrentState(StateRegistry* registry);

}  // namespace engine
