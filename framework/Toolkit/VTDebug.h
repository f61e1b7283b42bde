#pragma once
// The app's log calls: messages on the engine log's normal, warning and error channels, and exceptions.

#include <exception>
#include <string_view>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace vta {

struct VTDebug {
  // The context names the object a message is about; the message text itself is written unchanged.
  static void Log(std::string_view message, const engine::SceneObject* context = nullptr);
  static void Log(std::string_view message, const engine::Component* context);
  static void LogWarning(std::string_view message, const engine::SceneObject* context = nullptr);
  static void LogWarning(std::string_view message, const engine::Component* context);
  static void LogError(std::string_view message, const engine::SceneObject* context = nullptr);
  static void LogError(std::string_view message, const engine::Component* context);
  static void LogException(const std::exception& e);
  static void LogException(std::exception_ptr e);
};

}  // namespace vta
