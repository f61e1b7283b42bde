#pragma once
// The scan-to-unlock screen. State_ScannerLoader opens the camera scene, or on old devices (Android API
// level 20 or below) the fallback scene with its timed fake scan. State_Scanner shows the price of the
// character of the current instrument and leaves forward to the unlock once the card has been scanned
// or the price paid; the controller's UnlockWithStars tells the next state which.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "musicgame/flow/FSM_SceneLoader.h"
#include "musicgame/flow/ScreenState.h"
#include "studiokit/flow/SceneField.h"

namespace Tessant::Gnombles {

class View_Scanner;

class State_ScannerLoader : public FSM_SceneLoader {
 public:
  StudioKit::SceneField realArScene, fakeArScene;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // The API level an Android system description names in the three characters after its first "-".
  static std::optional<int> ApiLevel(const std::string& operatingSystem);
};

class State_Scanner : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  // The current character's price: its own once some character is unlocked, else the first one's.
  int GetGnombleCost() const;

  void OnFocusTap() {}
  void OnHomeSelected();
  void OnMarkerDetected();
  void OnGnombleScanned();
  void OnClosePopup();
  void OnStarSelected();
  void TransitionHome() { GoHome(); }

 protected:
  void ExtendExit() override;

 private:
  View_Scanner* viewScanner = nullptr;
  std::vector<engine::Connection> m_subscriptions;
};

}  // namespace Tessant::Gnombles
