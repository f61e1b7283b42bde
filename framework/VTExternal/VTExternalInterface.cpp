#include "framework/VTExternal/VTExternalInterface.h"

#include "engine/core/Engine.h"

namespace VTExternal {

VTExternalInterface& VTExternalInterface::Instance() {
  static VTExternalInterface* instance = [] {
    auto* created = new VTExternalInterface();
    // The operations a host installed capture its managers; none may outlive the engine they point into.
    engine::Engine::AtShutdown([created] { created->Clear(); });
    return created;
  }();
  return *instance;
}

void VTExternalInterface::Clear() {
  ForEachOperation([](const char*, auto& operation) { operation = nullptr; });
}

}  // namespace VTExternal
