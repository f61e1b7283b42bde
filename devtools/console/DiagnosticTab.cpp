/*
 * Binds a button's toggle to its page and passes on only the switch-on to the callback given at
 * initialization, so a page losing its selection sends nothing.
 */
#include "devtools/console/DiagnosticTab.h"

#include "engine/ui/Text.h"
#include "engine/ui/controls/Toggle.h"

namespace Pallomir::Diagnostics {

void TabButton::Initialize(std::function<void(TabButton*)> onStateChange, DiagnosticTab* tab,
                           engine::ToggleGroup* group) {
  Object().SetName((tab ? tab->_TabName : std::string()) + "_Button");
  if (engine::Toggle* toggle = _ToggleButton.Get()) {
    toggle->SetGroup(group);
    // Without notify, because listeners from an earlier initialization may still be attached at
    // this point.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.RemoveAllListeners();
    toggle->onValueChanged.AddListener([this](bool isOn) { OnToggle(isOn); });
  }
  _Tab = tab;
  _OnStateChange = std::move(onStateChange);
  if (engine::Text* title = _Title.Get()) title->text = tab ? tab->_TabName : std::string();
}

void TabButton::OnToggle(bool isOn) {
  if (isOn && _OnStateChange) _OnStateChange(this);
}

void DebugConsoleDestroyer::Start() { engine::Destroy(&Object()); }

}  // namespace Pallomir::Diagnostics
