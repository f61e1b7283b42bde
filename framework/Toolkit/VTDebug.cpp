#include "framework/Toolkit/VTDebug.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace vta {
namespace {
const engine::SceneObject* ObjectOf(const engine::Component* c) { return c ? &c->Object() : nullptr; }
}  // namespace

// The engine log has no object links; the context is accepted so that call sites read as they do on the
// device.
void VTDebug::Log(std::string_view message, const engine::SceneObject*) { engine::Log::Info(message); }
void VTDebug::Log(std::string_view message, const engine::Component* context) { Log(message, ObjectOf(context)); }
void VTDebug::LogWarning(std::string_view message, const engine::SceneObject*) { engine::Log::Warning(message); }
void VTDebug::LogWarning(std::string_view message, const engine::Component* context) {
  LogWarning(message, ObjectOf(context));
}
void VTDebug::LogError(std::string_view message, const engine::SceneObject*) { engine::Log::Error(message); }
void VTDebug::LogError(std::string_view message, const engine::Component* context) {
  LogError(message, ObjectOf(context));
}
void VTDebug::LogException(const std::exception& e) { engine::Log::Exception(e); }
void VTDebug::LogException(std::exception_ptr e) { engine::Log::Exception(e); }

}  // namespace vta
