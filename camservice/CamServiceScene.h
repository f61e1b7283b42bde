#pragma once
// "CamServiceScene", built in code: the host (CameraServiceInterface) with its cameras, the AR runtime's
// tracking object and a close button; and the two QR module templates it instantiates.

#include <string>

namespace engine {
class Scene;
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace vta {

struct CamServiceNames {
  static constexpr const char* Scene = "CamServiceScene";
  static constexpr const char* QRModuleTemplate = "CamService/QRModule";
  static constexpr const char* QRFallbackModuleTemplate = "CamService/QRFallbackModule";
  // Names, in the service's resource bundle, of the assets that name the AR and fallback modules' templates.
  static constexpr const char* ARModuleResource = "ARModule";
  static constexpr const char* ARFallbackModuleResource = "ARFallbackModule";
};

void BuildCamServiceScene(engine::Scene& scene);
void RegisterCamServiceScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace vta
