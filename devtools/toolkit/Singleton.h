#pragma once
// The toolkit's component singleton: one component of type T. Reading `instance()` takes the live one (a
// second live one is destroyed with a warning), or makes one: from the object template the class's
// TemplateAttribute names, else on an empty object named after the type. The object is not kept across
// scene loads. A T that wakes up while another is the instance destroys its own object.
//
//   class Sounds : public Lorvane::Singleton<Sounds> {
//    public:
//     static constexpr Lorvane::TemplateAttribute Template{"Templates/Sounds"};  // optional
//   };
//
// Derived classes that override Awake or OnDestroy call these versions.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/util/TypeName.h"

namespace Lorvane {

struct TemplateAttribute {
  constexpr TemplateAttribute(std::string_view name, bool persistent) : Name(name), Persistent(persistent) {}
  constexpr TemplateAttribute(const char* name, bool persistent) : Name(name), Persistent(persistent) {}
  constexpr explicit TemplateAttribute(std::string_view name) : Name(name) {}
  constexpr explicit TemplateAttribute(const char* name) : Name(name) {}
  constexpr explicit TemplateAttribute(bool persistent) : Persistent(persistent) {}
  std::string_view Name;
  bool Persistent = false;  // not read: toolkit singletons stay with their scene
};

template <class T>
concept HasToolkitTemplate = requires {
  { T::Template } -> std::convertible_to<const TemplateAttribute&>;
};

template <class T>
class Singleton : public engine::Component {
 public:
  // The instance, made when there is none. Throws std::runtime_error when the named template is missing.
  static T* instance();
  static bool instantiated() { return S().instantiated; }
  static bool destroyed() { return S().destroyed; }
  static bool isPersistent() { return true; }
  // Makes sure the instance exists.
  static void Touch() { instance(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Slot {
    T* instance = nullptr;
    bool instantiated = false;
    bool destroyed = false;
  };
  static Slot& S() { return engine::EngineState<Slot>(); }
};

template <class T>
T* Singleton<T>::instance() {
  Slot& s = S();
  if (s.instantiated && s.instance) return s.instance;
  const std::string type = engine::ShortTypeName(typeid(T));
  std::vector<T*> live;
  for (T* candidate : engine::FindObjectsOfType<T>(true))
    if (!engine::IsGoing(candidate->Object())) live.push_back(candidate);
  if (!live.empty()) {
    if (live.size() > 1) {
      engine::Log::Warning("There is more than one instance of Singleton of type \"" + type +
                           "\". Keeping the first one. Destroying the others.");
      for (size_t i = 1; i < live.size(); ++i) engine::Destroy(&live[i]->Object());
    }
    s.instance = live.front();
    s.instance->Object().SetActive(true);
  } else {
    std::string templateName;
    if constexpr (HasToolkitTemplate<T>) templateName = std::string(static_cast<const TemplateAttribute&>(T::Template).Name);
    engine::SceneObject* object = nullptr;
    if (templateName.empty()) {
      object = engine::SceneObject::Create(type);
    } else {
      if (!engine::Engine::Current().Templates().Has(templateName))
        throw std::runtime_error("The template " + templateName + " of the singleton " + type + " is missing");
      object = engine::Instantiate(templateName);
      if (!object) throw std::runtime_error("The template " + templateName + " of the singleton " + type + " failed");
      object->SetName(templateName);
    }
    if (!s.instance) {
      T* component = object->GetComponent<T>();
      s.instance = component ? component : object->AddComponent<T>();
    }
  }
  s.instantiated = true;
  s.destroyed = false;
  return s.instance;
}

template <class T>
void Singleton<T>::Awake() {
  Slot& s = S();
  T* self = static_cast<T*>(this);
  if (!s.instantiated || !s.instance) {
    s.instance = self;
    s.instantiated = true;
    s.destroyed = false;
  } else if (s.instance != self) {
    engine::Destroy(&Object());
  }
}

template <class T>
void Singleton<T>::OnDestroy() {
  Slot& s = S();
  if (s.instance == static_cast<T*>(this)) {
    s.instance = nullptr;
    s.instantiated = false;
    s.destroyed = true;
  }
}

}  // namespace Lorvane
