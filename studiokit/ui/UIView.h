#pragma once
// The root of one scene's interface. When it starts it runs ExtendStart, then registers as the current view
// with the module's application object as soon as that exists (in the same frame when it already does) and
// runs InitAfterRegistration. When it is destroyed it stops being the current view (without an event) and
// runs ExtendOnDestroy.

#include "engine/core/SceneObject.h"

namespace Tessant::StudioKit {

class UIView : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  virtual void ExtendStart() {}
  virtual void ExtendOnDestroy() {}
  // Set-up that needs the application object; runs once per start, after registration.
  virtual void InitAfterRegistration() {}
  // The device back key: true when the view consumed it.
  virtual bool SelectBackOnDevice() { return false; }

 private:
  engine::Routine Register();
};

namespace Music {

// What a music view needs of its first-run tour: the pointing arrow and the locks on the screen.
class ViewTutorial : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> arrow;
  virtual void SetLockEnabled(bool enabled) = 0;
  // The arrow's object (by default `arrow`).
  virtual engine::SceneObject* GetArrowObject() const { return arrow.Get(); }
};

// A music screen's view, with its tour (may be absent).
class UIView : public StudioKit::UIView {
 public:
  engine::Ref<ViewTutorial> tutorial;

  ViewTutorial* GetTutorial() const { return tutorial.Get(); }
  // Enabling shows the tour's arrow first; then the locks follow the flag.
  void SetTutorialEnabled(bool enabled);
  void SetLockEnabled(bool enabled);
};

}  // namespace Music

}  // namespace Tessant::StudioKit
