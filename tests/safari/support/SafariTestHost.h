#pragma once
// The substitute host as the safari's tests run it: the module test host's operations, its resources from
// the module's shipped resources bundle, and a navigator that opens a scene and calls back once it is
// active (as the app's navigator does).

#include <functional>
#include <memory>
#include <string>

#include "devtools/VTInterfaceTester.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/anim/Animator.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/ApplicationController.h"

namespace vta::test {

inline void InstallSafariTestHost() {
  VTInterfaceTester::Initialize();
  VTInterfaceTester::ResourcebundlePath =
      engine::Application::StreamingAssetsPath() + "/Asset_Bundles/Android/pellowminisafari_resources";
  auto& host = VTExternal::VTExternalInterface::Instance();
  host.LoadResource = [](const std::string& name) { return VTInterfaceTester::LoadResource(name); };
  host.OpenScene = [](const std::string& name, VTExternal::Callback onLoaded, bool) {
    auto& loader = engine::Engine::Current().SceneLoader();
    auto wait = std::make_shared<int>(0);
    *wait = loader.sceneLoaded.Connect([wait, onLoaded, name](engine::Scene& scene, engine::LoadSceneMode) {
      if (scene.Name() != name) return;
      engine::Engine::Current().SceneLoader().sceneLoaded.Disconnect(*wait);
      if (onLoaded) onLoaded();
    });
    loader.LoadScene(name);
  };
}

// The state the module's flow stands in.
inline std::string SafariFlowState() {
  auto* app = Tessant::PellowMiniSafari::ApplicationController::Instance();
  return app && app->Animator() ? app->Animator()->GetCurrentAnimatorStateInfo(0).name : std::string();
}

// Runs frames (each of `frame` seconds, by `tick`) until the flow stands in `state`, for at most `seconds`.
inline bool ReachSafariState(const std::string& state, float seconds, float frame, const std::function<void()>& tick) {
  for (float t = 0; t < seconds && SafariFlowState() != state; t += frame) tick();
  return SafariFlowState() == state;
}

}  // namespace vta::test
