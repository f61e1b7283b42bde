#include "shell/BootstrapScene.h"

#include "shell/AppDeepLinkReceiver.h"
#include "shell/Bootstraper.h"

namespace vta {

void BuildBootstrapScene(engine::Scene& scene) {
  auto* bootstraper = scene.CreateObject("Bootstraper")->AddComponent<Bootstraper>();
  auto* receiver = scene.CreateObject("AppDeepLinkReceiver")->AddComponent<AppDeepLinkReceiver>();
  receiver->m_Bootstraper = bootstraper;
}

}  // namespace vta
