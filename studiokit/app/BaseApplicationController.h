#pragma once
// The base of a studio module's application object: the module's one persistent singleton, holding its
// save/load manager (made by the module's own start-up) and save switch, and the view host of its screens.
// A second application object arriving with a later scene destroys its own component and leaves the first
// in charge.
//
//   class ApplicationController : public BaseApplicationController<ApplicationController> { ... };

#include <memory>

#include "studiokit/app/Singleton.h"
#include "studiokit/app/ViewHost.h"
#include "studiokit/save/SaveLoadManager.h"

namespace Tessant::StudioKit {

template <class T>
class BaseApplicationController : public Singleton<T>, public ViewHost {
 public:
  // The module's save file; the module makes it.
  std::unique_ptr<SaveLoadManager> saveLoadManager;
  // The module's load and save do nothing while this is false.
  bool enableSaveGame = true;

  // The creation handler: the singleton's. The registered instance becomes the active view host.
  void Awake() override {
    Singleton<T>::Awake();
    if (Singleton<T>::Instance() == static_cast<T*>(this)) BecomeActive(*this);
  }
  void OnDestroy() override {
    ResignActive();
    Singleton<T>::OnDestroy();
  }
  void OnApplicationFocus(bool focusStatus) override { ReportFocus(focusStatus); }
  void OnApplicationPause(bool pauseStatus) override { ReportPause(pauseStatus); }
};

}  // namespace Tessant::StudioKit
