#include "framework/VTExternal/VTExternalInterface.h"

#include "engine/core/EngineState.h"

namespace VTExternal {

// The interface outlives engines, but the operations a host installed capture its managers: none may
// outlive the engine they point into, so the engine's end empties them.
struct VTExternalInterface::ClearWithEngine {
  static VTExternalInterface& Face() {
    static VTExternalInterface* face = new VTExternalInterface();
    return *face;
  }
  ~ClearWithEngine() { Face().Clear(); }
};

VTExternalInterface& VTExternalInterface::Instance() {
  engine::EngineState<ClearWithEngine>();
  return ClearWithEngine::Face();
}

void VTExternalInterface::Clear() {
  ForEachOperation([](const char*, auto& operation) { operation = nullptr; });
}

}  // namespace VTExternal
