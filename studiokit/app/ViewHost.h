#pragma once
// What a studio module's application object offers its screens: the current view, the view, focus and
// pause events, and the rule by which a view becomes current. The application object of the running module
// makes itself the active host; views register with it, flow states and scene loaders reach the screen
// through it.

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class Component;
}

namespace Tessant::StudioKit {

class UIView;

class ViewHost {
 public:
  virtual ~ViewHost();

  // The view that became current.
  engine::Signal<UIView*> OnViewLoaded;
  // The view that stopped being current (null when there was none).
  engine::Signal<UIView*> OnViewUnloaded;
  // True when the application gained focus.
  engine::Signal<bool> OnFocusing;
  // True when the application was paused.
  engine::Signal<bool> OnPausing;

  // The registered view; null once it has been destroyed.
  UIView* CurrentView() const { return currentView.Get(); }
  // Nothing for null or the current view; otherwise OnViewUnloaded(previous), store, OnViewLoaded(view).
  void SetCurrentView(UIView* uiView);
  // The view is going away: it stops being current, without an event.
  void ForgetView(const UIView* uiView);

  // The application object of the running module, or null while there is none.
  static ViewHost* Active();

 protected:
  // Called by the application object once it is the module's one instance, and when it goes.
  void BecomeActive(engine::Component& owner);
  void ResignActive();
  // Log, then raise OnFocusing / OnPausing.
  void ReportFocus(bool focusStatus);
  void ReportPause(bool pauseStatus);

  engine::Ref<UIView> currentView;
};

}  // namespace Tessant::StudioKit
