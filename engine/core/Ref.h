#pragma once
// Weak handles to engine objects. Every scene object and component carries a shared life token; a Ref
// reads as null once the thing it names has been destroyed, and destroyed things compare equal to null.

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at.
class Engine;

class Lifetime {
 public:
  Lifetime() : m_token(std::make_shared<LifeToken>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { m_token->alive = false; }

  // False once destroyed (the memory itself is released at the end of the frame).
  bool IsAlive() const { return m_token->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return m_token; }

 private:
  friend class Engine;
  void MarkDestroyed() { m_token->alive = false; }

  std::shared_ptr<LifeToken> m_token;
};

class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : m_ptr(p), m_token(p ? p->Token() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : m_ptr(o.Get()), m_token(o.Get() ? o.Get()->Token() : nullptr) {}

  T* Get() const { return (m_token && m_token->alive) ? m_ptr : nullptr; }
  T* operator->() const {
    T* p = Get();
    if (!p) throw MissingReferenceError("The object has been destroyed or was never set");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    m_ptr = nullptr;
    m_token.reset();
  }

 private:
  T* m_ptr = nullptr;
  std::shared_ptr<LifeToken> m_token;
};

template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
