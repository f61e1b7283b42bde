#pragma once
// The kit's persistent singleton: one component of type T that the scene already holds, found or registered,
// never made from a template. Instance() searches the loaded, active objects once (again only after the
// instance is destroyed); the component that registers keeps its top-most object across scene loads. A
// second component arriving while one is registered destroys itself at the end of the frame.
//
// Derived classes that override Awake or OnDestroy call these versions.

#include <string>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/util/TypeName.h"
#include "studiokit/app/Extensions.h"

namespace Tessant::StudioKit {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    Slot& s = S();
    if (!s.instance && s.searchForInstance) {
      s.searchForInstance = false;
      // Active components, also those of a scene still being built that have not woken up yet.
      std::vector<T*> found;
      for (T* candidate : engine::FindObjectsOfType<T>(true))
        if (candidate->Enabled() && candidate->Object().ActiveInHierarchy()) found.push_back(candidate);
      if (found.size() == 1) {
        s.instance = engine::Ref<T>(found.front());
        Extensions::DontDestroyOnLoad(SceneObjectExtensions::GetParentRoot(&found.front()->GetTransform())->Object());
      } else if (found.size() > 1) {
        engine::Log::Error("Expected exactly 1 " + engine::TypeName<T>() + " but found " + std::to_string(found.size()) +
                           ".");
      }
    }
    return s.instance.Get();
  }
  static bool IsInitialized() { return S().instance.Get() != nullptr; }
  static bool ConfirmInitialized() {
    Instance();
    return IsInitialized();
  }

  // The creation handler.
  void Awake() override {
    Slot& s = S();
    T* self = static_cast<T*>(this);
    if (s.instance && s.instance.Get() != self) {
      engine::Destroy(this);
      engine::Log::Error("Trying to instantiate a second instance of singleton class " + engine::ShortTypeName(typeid(*this)) +
                         ". Additional Instance was destroyed");
      m_duplicate = true;
      return;
    }
    if (!s.instance) {
      s.instance = engine::Ref<T>(self);
      s.searchForInstance = false;
      Extensions::DontDestroyOnLoad(SceneObjectExtensions::GetParentRoot(&GetTransform())->Object());
    }
  }
  // The destroy handler.
  void OnDestroy() override {
    Slot& s = S();
    if (s.instance.Get() == static_cast<T*>(this)) {
      s.instance.Reset();
      s.searchForInstance = true;
    }
  }

 protected:
  // This component found another one registered and is going away.
  bool IsDuplicate() const { return m_duplicate; }

 private:
  struct Slot {
    engine::Ref<T> instance;
    bool searchForInstance = true;
  };
  static Slot& S() { return engine::EngineState<Slot>(); }
  bool m_duplicate = false;
};

}  // namespace Tessant::StudioKit
