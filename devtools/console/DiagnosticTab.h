#pragma once
// The diagnostics console's pages and their buttons.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace Pallomir::Diagnostics {

// The base of every page of the console.
class DiagnosticTab : public engine::Component {
 public:
  std::string _TabName;     // the button's title and object name
  std::string _HeaderName;  // the console's header while the page shows
  int TabID = 0;

  // Once, when the hub registers the page.
  virtual void Initialize() {}
  void Toggle(bool isActive) { Object().SetActive(isActive); }
};

// The button of one page in the console's tab row.
class TabButton : public engine::Component {
 public:
  engine::Ref<engine::Text> _Title;
  engine::Ref<engine::Toggle> _ToggleButton;
  engine::Ref<DiagnosticTab> _Tab;
  std::function<void(TabButton*)> _OnStateChange;

  void Initialize(std::function<void(TabButton*)> onStateChange, DiagnosticTab* tab, engine::ToggleGroup* group);
  DiagnosticTab* Tab() const { return _Tab.Get(); }

 private:
  void OnToggle(bool isOn);
};

// Destroys the object it sits on, children included, as soon as it starts.
class DebugConsoleDestroyer : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Pallomir::Diagnostics
