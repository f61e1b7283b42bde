#pragma once
// Actions and events of the Letters game, on VTDispatcher (Letters store, id 1000).

#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "framework/App/VTActions.h"

namespace vta {

class ARGameEnvironment;

// The board the game plays on; sent by the AR and fallback modules once the game is made.
class ARLettersRegisterEnvProperties : public VTAction {
 public:
  ARLettersRegisterEnvProperties() = default;
  explicit ARLettersRegisterEnvProperties(ARGameEnvironment* properties) : Properties(properties) {}
  engine::Ref<ARGameEnvironment> Properties;
};

// The cubes stand on the board (2 s after the last one appeared).
class ARLettersCubesSpawned : public VTAction {};
class ARLettersFactsShown : public VTAction {};
class ARLettersQuestionShown : public VTAction {};
class ARLettersOnboardingComplete : public VTAction {};
// The completion message was shown.
class ARLettersGameCompleted : public VTAction {};
// The try-again message was shown; the store emits it back as an event for the views to rebuild.
class ARLettersGameRetry : public VTActionEvent {};

// A cube was selected.
class ARLettersCubeClicked : public VTAction {
 public:
  ARLettersCubeClicked() = default;
  ARLettersCubeClicked(int cubeID, std::string cubeValue) : CubeID(cubeID), CubeValue(std::move(cubeValue)) {}
  int CubeID = 0;
  std::string CubeValue;
};

// ---- events of the store ----
class ARLettersStateChanged : public VTEvent {};
class ARLettersCubeClickedResult : public VTEvent {
 public:
  ARLettersCubeClickedResult() = default;
  ARLettersCubeClickedResult(int cubeID, bool isValid) : CubeID(cubeID), IsValid(isValid) {}
  int CubeID = 0;
  bool IsValid = false;
};
// The next character of the answer is the target.
class ARLetterChanged : public VTEvent {};

}  // namespace vta
