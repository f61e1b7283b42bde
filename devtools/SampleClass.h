#pragma once
// The smallest content module: how a module reaches its host, alone or inside the app.

#include <string>

#include "engine/core/SceneObject.h"
#include "framework/VTExternal/VTAppContextData.h"

namespace Sample {

class SampleClass : public engine::Component {
 public:
  VTExternal::VTAppContextData AppContextData;
  // The child id of the context, as text.
  std::string ChildIdText;

  // Installs the substitute host when there is no host (with the folder "TestContent"), then keeps the
  // context.
  void Initialize();
  void SelectLanguage(const std::string& langCode);
  void UnlockSample(int stars);
  void AwardSample(int stars);
  // Opens the transition scene through the host, then frees memory at the end of the frame. The scene name
  // is not used: a real module would open `newScene` from the transition scene.
  void NavigateToScene(const std::string& newScene);

 private:
  engine::Routine Navigate();
};

}  // namespace Sample
