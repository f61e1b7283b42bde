/*
 * Declares animator states that react to entry and exit callbacks, with handlers in between that
 * choose the trigger for leaving. Classes that connect handlers on entry drop them on exit. The
 * states hold no data for one another: what one leaves for the next lives in the manager, the view
 * and the saved progress.
 */
#pragma once
// The flow states that open a drive before the photo phase: the display-mode set-up, the intro popup, the
// intro drive with the first-time tutorial, and the objective card. Each leaves by "Proceed", or by
// "Menu" when the child confirms quitting.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "studiokit/flow/FSM_Base.h"

namespace Tessant::PellowMiniSafari {

struct GeneralSettings;
class AnimalCardListUI;
class GameUI;

class FSMGame_GameplayInit : public StudioKit::Safari::FSM_Base {
 public:
  // Not owned. If still null on entry, it is pointed at the application's settings.
  const GeneralSettings* generalSettings = nullptr;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class FSMGame_IntroPopup : public StudioKit::Safari::FSM_Base {
 public:
  // May start empty; entry then fills it from the GameManager.
  engine::Ref<GameUI> gameUI;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnIntroComplete();

 private:
  engine::Connection m_confirm;
};

class FSMGame_Tutorial : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<AnimalCardListUI> animalCardListUI;
  engine::Ref<GameUI> gameUI;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  void Skip();
  void OnIntroComplete();
  void OnTutorialButtonClicked();
  void OnTutorialCloseButtonPressed();
  void OnInfoButtonPressed();
  void OnQuitPopupConfirmed();
  void StartSplineMovement();
  void StopSplineMovement();
  void ActivateEvents(bool flag);

 private:
  // Connections made for the length of the state; clearing the vector is what disconnects them.
  std::vector<engine::Connection> m_events;
  // Kept apart from m_events because it is connected only when the first-time popup opens, not on
  // entry.
  engine::Connection m_tutorialButton;
  // Id returned by the skip button's AddListener, needed to remove it on exit; -1 when none is
  // registered.
  int m_skipListener = -1;
  bool m_active = false;
};

class FSMGame_AnimalCard : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<AnimalCardListUI> animalCardListUI;
  engine::Ref<GameUI> gameUI;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  void ShowObjective();
  void OnSheetPanelClicked();
  void OnInfoButtonPressed();
  void OnTutorialCloseButtonPressed();
  void OnQuitPopupConfirmed();
  void ActivateEvents(bool flag);

 private:
  std::vector<engine::Connection> m_events;
};

}  // namespace Tessant::PellowMiniSafari
