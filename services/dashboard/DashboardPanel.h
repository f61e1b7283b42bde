#pragma once
// What the dashboard's two panels (register and access) share: the labels of the two tabs above them,
// the web view they open the parental pages in, and whether the panel is the one shown.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace vta {
class VTWebView;
}

namespace vta::Dashboard {

class DashboardPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> m_RegisterTab;
  engine::Ref<engine::Text> m_AccessTab;
  engine::Ref<VTWebView> m_WebView;

  bool IsActive() const { return m_IsActive; }

 protected:
  // The two tab labels in the account's language.
  void LocalizeTabs();
  // Shows or hides the panel's root.
  void SetShown(const engine::Ref<engine::SceneObject>& root, bool on);

 private:
  bool m_IsActive = false;
};

}  // namespace vta::Dashboard
