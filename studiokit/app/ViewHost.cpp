/*
 * Keeps track of the current view and of the active host, and passes view, focus and pause changes
 * on as signals. BecomeActive puts the host in a slot of the engine state, Active reads it and
 * ResignActive clears it.
 */
#include "studiokit/app/ViewHost.h"
#include "studiokit/app/ModuleLog.h"

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::StudioKit {

namespace {
struct ActiveHost {
  engine::Ref<engine::Component> owner;
  ViewHost* host = nullptr;
};
ActiveHost& Active_() { return engine::EngineState<ActiveHost>(); }
}  // namespace

ViewHost::~ViewHost() = default;

void ViewHost::SetCurrentView(UIView* uiView) {
  if (!uiView || uiView == currentView.Get()) return;
  UIView* previous = currentView.Get();
  // The unload event goes out while CurrentView still returns the old view; the load event follows
  // the store, so its handlers see the new one.
  OnViewUnloaded(previous);
  currentView = engine::Ref<UIView>(uiView);
  OnViewLoaded(uiView);
}

void ViewHost::ForgetView(const UIView* uiView) {
  if (uiView && currentView.Get() == uiView) currentView.Reset();
}

ViewHost* ViewHost::Active() {
  ActiveHost& a = Active_();
  // The host is a plain pointer, so the owner reference decides: once the owner is destroyed the
  // result is null, even without ResignActive.
  return a.owner ? a.host : nullptr;
}

void ViewHost::BecomeActive(engine::Component& owner) {
  ActiveHost& a = Active_();
  a.owner = engine::Ref<engine::Component>(&owner);
  a.host = this;
}

void ViewHost::ResignActive() {
  ActiveHost& a = Active_();
  // A host that has already been replaced leaves the newer one registered.
  if (a.host == this) {
    a.owner.Reset();
    a.host = nullptr;
  }
}

void ViewHost::ReportFocus(bool focusStatus) {
  StudioKit::ModuleLog::Info(std::string("On Application Focus: Focus Status = ") + (focusStatus ? "True" : "False"));
  OnFocusing(focusStatus);
}

void ViewHost::ReportPause(bool pauseStatus) {
  StudioKit::ModuleLog::Info(std::string("On Application Pause: Pause Status = ") + (pauseStatus ? "True" : "False"));
  OnPausing(pauseStatus);
}

}  // namespace Tessant::StudioKit
