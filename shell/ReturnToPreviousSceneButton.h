#pragma once
// The back button of content modules: the first click closes the running module with no game data; later
// clicks do nothing until the component starts again. Put on an object with a button.

#include "engine/core/SceneObject.h"

namespace vta {

class ReturnToPreviousSceneButton : public engine::Component {
 public:
  void Start() override;
  // Bound to the button's click in Start.
  void OnClick();
  bool WasBackButtonPressed() const { return m_WasBackButtonPressed; }

 private:
  bool m_WasBackButtonPressed = false;
  bool m_bound = false;
};

}  // namespace vta
