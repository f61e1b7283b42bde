#pragma once
// The parental dashboard's root: observes the user store, picks the register panel for the guest and the
// access panel for a signed-in parent, opens pages asked for with VTOpenWebView or given as the
// dashboard's text payload, and reports the panel on screen to analytics.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"

namespace engine {
class Text;
}

namespace vta {
class UserStore;
class VTWebView;
}  // namespace vta

namespace vta::Dashboard {

class AccessRenderer;
class RegisterRenderer;

class ScreenManager : public Flux::FluxBaseRenderer {
 public:
  engine::Ref<AccessRenderer> m_AccessHandler;
  engine::Ref<RegisterRenderer> m_RegisterRenderer;
  engine::Ref<engine::Text> m_Title;
  engine::Ref<VTWebView> m_WebView;

  void Start() override;
  void OnDestroy() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  // Bound to the close button.
  void Close();
  void SelectRegister();
  void SelectAccess();
  void RefreshAnalytics();

 private:
  UserStore* m_Store = nullptr;
  bool m_Registered = false;
};

}  // namespace vta::Dashboard
