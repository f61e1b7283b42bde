#pragma once
// The device's back key (Escape on a desktop) presses the button this component sits on, when a tap at
// the button's centre would reach it: a dialog or a menu over the screen keeps the key from the buttons
// it covers. One back key press presses one button: of those that can take it, the one on the highest
// canvas, and of those the one shown last, so a panel's close button answers before the screen's under it.

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class BackKey : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Whether a button takes this frame's back key (one has already, or one could): a screen that also
  // listens for the key itself leaves it to them.
  static bool Takes();
  // The button the back key would press now; none where nothing on screen takes it.
  static const BackKey* Next();

 protected:
  // Whether this button can take the back key now: here, pressable and reached by a tap at its centre.
  virtual bool CanTake() const;

 private:
  static std::vector<BackKey*>& Shown();
  int Layer() const;
};

}  // namespace engine
