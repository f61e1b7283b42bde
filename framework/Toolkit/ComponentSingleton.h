#pragma once
// The base of the app's managers: a scene component of which exactly one exists per type. Instance() takes
// the one already in the loaded scenes, or else builds it from the object template its TemplateAttribute
// names; by default the manager survives scene loads.
//
// The template attribute is a static constexpr member named Template:
//
//   class MessageBox : public vta::ComponentSingleton<MessageBox> {
//    public:
//     static constexpr vta::TemplateAttribute Template{"Templates/MessageBox"};
//     bool m_PersistOnLoad() const override { return true; }   // the default
//     void Initialize() override { ... }                        // once, when the manager is created
//   };
//
// A manager without the member must be placed in a scene (Instance() logs an error and returns null
// otherwise). Lifecycle: Awake is the creation handler and OnDestroy the destruction handler; a derived
// manager that overrides OnDestroy must call the base version.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/util/TypeName.h"

#include "engine/core/EngineState.h"

namespace vta {

// Names the resource path of the object template from which a manager is built when none exists.
struct TemplateAttribute {
  constexpr explicit TemplateAttribute(std::string_view name) : Name(name) {}
  std::string_view Name;
};

template <class T>
concept HasTemplateAttribute = requires {
  { T::Template } -> std::convertible_to<const TemplateAttribute&>;
};

template <class T>
class ComponentSingleton : public engine::Component {
 public:
  // The manager; found or created when needed. Null (with an error logged) when it can be neither.
  static T* Instance();
  // Whether a manager of type T is registered; never creates one.
  static bool HasInstance() { return S().instantiated; }

  // True: the manager's object survives scene loads.
  virtual bool m_PersistOnLoad() const { return true; }
  virtual void Initialize() {}

  void Awake() override { OnCreated(); }
  void OnDestroy() override;

 private:
  void OnCreated();
  static void Register(T* manager);

  // The manager of the running engine.
  struct Slot {
    T* instance = nullptr;
    bool instantiated = false;
  };
  static Slot& S() { return engine::EngineState<Slot>(); }
};

// ---- implementation -------------------------------------------------------------------------------

template <class T>
void ComponentSingleton<T>::Register(T* manager) {
  S().instance = manager;
  S().instantiated = manager != nullptr;
}

template <class T>
T* ComponentSingleton<T>::Instance() {
  if (S().instantiated) return S().instance;
  const std::string typeName = engine::TypeName<T>();

  // Active managers, also those of a scene still being built that have not woken up yet.
  std::vector<T*> found;
  for (T* candidate : engine::FindObjectsOfType<T>(true))
    if (candidate->Enabled() && candidate->Object().ActiveInHierarchy()) found.push_back(candidate);
  if (!found.empty()) {
    Register(found.front());
    if (found.size() > 1) {
      engine::Log::Warning("There is more than one instance of Singleton of type \"" + typeName +
                           "\". Keeping the first. Destroying the others.");
      for (size_t i = 1; i < found.size(); ++i) engine::DestroyImmediate(&found[i]->Object());
    }
    return S().instance;
  }

  std::string templateName;
  if constexpr (HasTemplateAttribute<T>) {
    templateName = std::string(static_cast<const TemplateAttribute&>(T::Template).Name);
    if (templateName.empty()) {
      engine::Log::Error("The singleton " + typeName + " has an empty template name in its template attribute");
      return nullptr;
    }
  } else {
    engine::Log::Error("The singleton " + typeName + " has no template attribute and no instance in the scene");
    return nullptr;
  }
  if (!engine::Engine::Current().Templates().Has(templateName)) {
    engine::Log::Error("The template " + templateName + " of the singleton " + typeName +
                       " is missing from the resources");
    return nullptr;
  }

  engine::SceneObject* object = engine::Instantiate(templateName);
  if (!object) return nullptr;
  object->SetName(templateName);
  if (T* manager = object->GetComponent<T>()) {
    if (!S().instantiated) Register(manager);
  }
  if (!S().instantiated) {
    engine::Log::Warning("No " + typeName + " was found in the template " + templateName + "; creating one");
    T* added = object->AddComponent<T>();
    if (!S().instantiated) Register(added);
  }
  return S().instance;
}

template <class T>
void ComponentSingleton<T>::OnCreated() {
  if (S().instantiated && S().instance != this) {
    engine::Destroy(&Object());
    return;
  }
  if (m_PersistOnLoad()) engine::DontDestroyOnLoad(&Object());
  T* first = Object().template GetComponent<T>();
  Register(first ? first : static_cast<T*>(this));
  Initialize();
}

template <class T>
void ComponentSingleton<T>::OnDestroy() {
  if (S().instance == this) {
    S().instance = nullptr;
    S().instantiated = false;
  }
}

}  // namespace vta
