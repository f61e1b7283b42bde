#pragma once
// The bridge to platform-side classes. On the device the app calls static methods of its own platform
// classes by class and method name; here those classes are registered in code (a Linux stand-in answers
// the same calls). A NativeClass is a handle opened for one call and released at the end of its scope.
// A failure on the platform side reaches the caller as a NativeError.
//
//   NativeBridge::RegisterStatic("com.example.Tools", "NativeGetName",
//                                [](const NativeArgs&) -> std::any { return std::string("x"); });
//   NativeClass tools("com.example.Tools");
//   std::string name = tools.CallStatic<std::string>("NativeGetName");

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class NativeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A platform-side object handed to native calls (the current activity, for one).
struct NativeObject {
  std::string className;
  std::string id;
  bool operator==(const NativeObject&) const = default;
};

using NativeArgs = std::vector<std::any>;

class NativeBridge {
 public:
  using Method = std::function<std::any(const NativeArgs& args)>;

  // The engine's player class; its static field "currentActivity" holds the running activity.
  static constexpr const char* kPlayerClass = "engine.player.EnginePlayer";
  static constexpr const char* kCurrentActivityField = "currentActivity";

  static void RegisterStatic(const std::string& className, const std::string& method, Method fn);
  static void SetStaticField(const std::string& className, const std::string& field, std::any value);
  // Forgets a class (tests replace one this way).
  static void Unregister(const std::string& className);
  static bool HasClass(const std::string& className);
  // Handles open now (for tests that check handles are released).
  static int OpenHandles();
};

class NativeClass {
 public:
  // Throws NativeError when no class of that name is registered.
  explicit NativeClass(std::string className);
  ~NativeClass();
  NativeClass(const NativeClass&) = delete;
  NativeClass& operator=(const NativeClass&) = delete;

  const std::string& Name() const { return m_name; }

  // Calls a static method. Throws NativeError for an unknown method or a result of another type;
  // whatever the method throws reaches the caller.
  std::any CallStaticRaw(const std::string& method, NativeArgs args) const;
  template <class R, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    std::any result = CallStaticRaw(method, NativeArgs{std::any(std::forward<A>(args))...});
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      if (!result.has_value()) return R{};
      if (const R* r = std::any_cast<R>(&result)) return *r;
      throw NativeError(m_name + "." + method + " returned an unexpected type");
    }
  }
  template <class R>
  R GetStatic(const std::string& field) const {
    std::any value = GetStaticRaw(field);
    if (const R* r = std::any_cast<R>(&value)) return *r;
    throw NativeError(m_name + "." + field + " is not a field of that type");
  }
  std::any GetStaticRaw(const std::string& field) const;

 private:
  std::string m_name;
};

// Reads an argument of a native call; throws NativeError when it is missing or of another type.
template <class T>
T NativeArg(const NativeArgs& args, size_t index) {
  if (index >= args.size()) throw NativeError("missing argument " + std::to_string(index));
  if (const T* v = std::any_cast<T>(&args[index])) return *v;
  throw NativeError("argument " + std::to_string(index) + " has another type");
}

}  // namespace engine
