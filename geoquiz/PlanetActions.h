/*
 * Declares the messages of the quiz's Flux loop as plain structs: those based on IFluxAction ask
 * for something, those based on IFluxEvent tell observers about it. Where an action and its event
 * both carry data their fields match, so a new field on one usually belongs on the other too. No
 * struct has behaviour; the constructors just put their arguments into the fields.
 */
#pragma once
// The quiz's actions and the events its store passes on. Events carry only their own fields; observers
// read the new states from the store.

#include <string>

#include "framework/Flux/FluxInterfaces.h"
#include "geoquiz/PlanetTypes.h"

namespace vta::Planet {

// ---- events ----
struct PlanetChangeStateEvt : Flux::IFluxEvent {};
struct PlanetShowButtonsEvt : Flux::IFluxEvent {};
struct PlanetShowQuestionInfoEvt : Flux::IFluxEvent {
  std::string InfoText;
  // Without an argument the text is empty, so the event can be sent with nothing to show; explicit
  // stops a bare string from turning into an event.
  explicit PlanetShowQuestionInfoEvt(std::string infoText = {}) : InfoText(std::move(infoText)) {}
};
struct PlanetMascotEvt : Flux::IFluxEvent {};
// This is the event although its name lacks the Evt ending; its action is
// PlanetChangedContinentAct, while PlanetStopReached and PlanetChooseAnswer further down are
// actions with no ending.
struct PlanetChangedContinent : Flux::IFluxEvent {
  Continents Continent = Continents::ALL;
  bool InGame = false;
  PlanetChangedContinent(Continents continent, bool inGame) : Continent(continent), InGame(inGame) {}
};
struct PlanetStopReachedEvt : Flux::IFluxEvent {};
struct PlanetChooseAnswerEvt : Flux::IFluxEvent {
  bool IsCorrect = false;
  std::string Id;
  PlanetChooseAnswerEvt(bool isCorrect, std::string id) : IsCorrect(isCorrect), Id(std::move(id)) {}
};
struct PlanetRestartGameEvt : Flux::IFluxEvent {};
// Sent once by the store's start task when the quiz data is loaded.
struct PlanetInitialize : Flux::IFluxEvent {};

// ---- actions ----
struct PlanetChangeStateAct : Flux::IFluxAction {
  PlanetUIState NewState = PlanetUIState::Intro;
  PlanetGameState NewGameState = PlanetGameState::None;
  // Both states are required, so a sender that wants to change one still has to name the other.
  PlanetChangeStateAct(PlanetUIState state, PlanetGameState gameState) : NewState(state), NewGameState(gameState) {}
};
struct PlanetShowButtonsAct : Flux::IFluxAction {};
struct PlanetShowQuestionInfoAct : Flux::IFluxAction {
  std::string InfoText;
  explicit PlanetShowQuestionInfoAct(std::string infoText) : InfoText(std::move(infoText)) {}
};
struct PlanetMascotAct : Flux::IFluxAction {
  PlanetMascotState MascotState = PlanetMascotState::Idle;
  explicit PlanetMascotAct(PlanetMascotState state) : MascotState(state) {}
};
struct PlanetChangedContinentAct : Flux::IFluxAction {
  Continents Continent = Continents::ALL;
  bool InGame = false;
  PlanetChangedContinentAct(Continents continent, bool inGame) : Continent(continent), InGame(inGame) {}
};
struct PlanetStartNewGame : Flux::IFluxAction {};
struct PlanetResumeGame : Flux::IFluxAction {};
struct PlanetStopReached : Flux::IFluxAction {};
struct PlanetShowQuestion : Flux::IFluxAction {};
struct PlanetChooseAnswer : Flux::IFluxAction {
  bool IsCorrect = false;
  std::string Id;
  PlanetChooseAnswer(bool isCorrect, std::string id) : IsCorrect(isCorrect), Id(std::move(id)) {}
};
struct PlanetRestartGame : Flux::IFluxAction {};

}  // namespace vta::Planet
