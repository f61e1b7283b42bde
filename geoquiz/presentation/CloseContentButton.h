#pragma once
// The quiz's exit button: the first press of the button it sits on (a tap, or the back key) closes the
// quiz without game data.

#include "engine/core/SceneObject.h"

namespace vta::Planet {

class CloseContentButton : public engine::Component {
 public:
  void Start() override;

 private:
  void OnPressed();

  bool m_WasBackButtonPressed = false;
};
}  // namespace vta::Planet
