#pragma once
// The diagnostics console: hidden until a three-finger vertical swipe opens it over whatever shows, with a
// page per tab (the log, developer commands, the user and installed contents, system facts). It lives for
// the whole run; while open the screen is landscape-left.

#include <map>
#include <string>
#include <vector>

#include "devtools/console/DiagnosticTab.h"
#include "engine/core/Ref.h"
#include "engine/device/screen/ScreenOrientation.h"
#include "engine/math/Math.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Scene;
class TemplateRegistry;
class Text;
class ToggleGroup;
class Transform;
}  // namespace engine

namespace Pallomir::Diagnostics {

class DiagnosticHub : public vta::ComponentSingleton<DiagnosticHub> {
 public:
  static constexpr vta::TemplateAttribute Template{"Templates/DiagnosticHub"};

  engine::Ref<engine::SceneObject> _RootCanvas;
  engine::ScreenOrientation _ScreenOrientation = engine::ScreenOrientation::LandscapeLeft;
  float _StartY = 0;
  float _DragMinimum = 10;
  engine::Ref<engine::Transform> _TabButtonRoot;
  engine::Ref<engine::Transform> _TabContentRoot;
  engine::Ref<engine::SceneObject> _ConsoleButtonsContainer;
  engine::Ref<engine::Text> _HeaderText;
  engine::Ref<engine::ToggleGroup> _ToggleGroup;
  std::string _TabButtonTemplate;          // template of a TabButton
  std::vector<std::string> _TemplateTabs;  // templates of further tabs (DiagnosticTab)
  std::map<TabButton*, engine::Ref<DiagnosticTab>> _RuntimeTabDatabase;
  engine::Ref<DiagnosticTab> _ActiveTab;

  void Initialize() override;
  void Open();
  void Close();
  void Load();
  bool IsOpen() const;
  void Update() override;

  // Every tab and its button, in the order they were registered.
  const std::vector<TabButton*>& Buttons() const { return m_order; }

 private:
  TabButton* AddButton(DiagnosticTab* tab);
  void OnTabButtonActivated(TabButton* button);
  std::vector<TabButton*> m_order;
};

// Matches the canvas to the screen height when the screen is wider than tall, else to its width.
class DiagnosticCanvasScaler : public engine::Component {
 public:
  void Update() override;

 private:
  engine::Vector2 m_size{-1, -1};
};

// The console's templates (hub, tab button, console row) built in code.
void RegisterDiagnosticsTemplates(engine::TemplateRegistry& templates);
// Puts the console into a scene (it then survives scene loads), only with the developer tools on.
void AddDiagnosticHub();

}  // namespace Pallomir::Diagnostics
