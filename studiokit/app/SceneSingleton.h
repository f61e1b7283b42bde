#pragma once
// One component of type T per loaded scene: the last one created is the instance, until it is destroyed.
// No duplicate check, no search, no survival across scene loads. Derived classes that override Awake call
// this version.

#include "engine/core/EngineState.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tessant::StudioKit {

template <class T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() { return engine::EngineState<Slot>().instance.Get(); }

  // The creation handler.
  void Awake() override { engine::EngineState<Slot>().instance = engine::Ref<T>(static_cast<T*>(this)); }

 private:
  struct Slot {
    engine::Ref<T> instance;
  };
};

}  // namespace Tessant::StudioKit
