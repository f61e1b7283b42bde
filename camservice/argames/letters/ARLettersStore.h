#pragma once
// The Letters game: the child hears a fact and a question about the surprise and answers by selecting
// cubes on the island board - the answer word letter by letter, or the one cube with the answer number
// or colour. One question per level; finishing a level raises the child's level for the surprise, and
// the board's celebration then hands control back to the camera service. The store drives the game as a
// state machine over the Letters actions; the cubes renderer and the game UI answer each state.

#include <memory>
#include <string>

#include "camservice/argames/ARStoreInterface.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/Json.h"
#include "framework/App/VTStoreType.h"

namespace vta {

class ARGameEnvironment;

enum class LettersGameState : int {
  None = 0,
  SpawnEnvironment = 1,
  SpawnTargets = 2,
  FactExplanation = 3,
  Question = 4,
  OnBoarding = 5,
  GameLoop = 6,
  GameCompleted = 7,
  Celebration = 8,
  Retry = 9,
};

enum class LetterGameMode : int { Word = 0, Number = 1, Color = 2 };

// The question set of a surprise, the JSON text in its game parameters.
struct ARLettersGameParams {
  std::string Question_1, Question_2, Question_3;
  std::string Question_1_info, Question_2_info, Question_3_info;
  std::string Question_1_answer, Question_2_answer, Question_3_answer;
  VTA_FIELDS(Question_1, Question_2, Question_3, Question_1_info, Question_2_info, Question_3_info,
             Question_1_answer, Question_2_answer, Question_3_answer)
};

// The question of this play, chosen by the child's level for the surprise.
class ARLetterLevel {
 public:
  // Level 1 plays question 2, level 2 question 3, every other level question 1. Without a record the
  // child plays level 0 with a fresh record.
  ARLetterLevel(const ARLettersGameParams& params, std::shared_ptr<ChildSurpriseData> childData);
  std::shared_ptr<ChildSurpriseData> ChildData;
  std::string Question;
  std::string QuestionInfo;
  std::string QuestionAnswer;
  int Level = 0;
};

class ARLettersStore : public ARGameBaseStore<ARLettersStore> {
 public:
  // ---- set in the template ----
  engine::Ref<engine::SceneObject> Root;

  // ---- the game ----
  engine::Ref<ARGameEnvironment> CurrentEvnProperties;
  LettersGameState GameState = LettersGameState::None;
  LetterGameMode GameMode = LetterGameMode::Word;
  ARLettersGameParams GameParams;
  std::shared_ptr<ARLetterLevel> CurrentLevelData;
  std::string CurrentValue;
  int WordIndex = 0;
  float StartGameTime = 0;
  float TotalGameTime = 0;
  bool Initialized = false;
  bool IsSwithingToFallback = false;

  int FluxStoreID() const override { return static_cast<int>(ARGameStoreType::Letters); }
  bool IsGameCompleted() const override { return m_IsGameCompleted; }
  bool IsTimedGame() const { return CurrentLevelData && CurrentLevelData->Level > 0; }
  // The answer's characters (UTF-8 decoded, one text per character).
  const std::vector<std::string>& AnswerCharacters() const { return m_Answer; }

  void Load(bool isAR, std::shared_ptr<SurpriseLoadResult> surpriseData, CompletionCallback onGameComplete,
            engine::SceneObject* surpriseGO) override;
  void OnDispatch(Flux::ActionPtr action) override;
  void Start() override;

  // The answer form of an answer: "#..." a colour, digits only a number, anything else a word.
  static LetterGameMode ModeOf(const std::string& answer);
  // White space of an answer (one character): it gets no cube and is stepped over as a whole run.
  static bool IsBlank(const std::string& character);

 private:
  engine::Routine StartStore();
  engine::Routine Countdown();
  void CheckAnswer(int cubeID, const std::string& value);
  void Complete();
  void SwitchToFallback(bool automatic, const std::string& label);
  void SetState(LettersGameState state);
  // The first target: the answer's first character in Word mode, else the whole answer.
  void ResetTarget();
  std::string CharacterAt(int index) const;

  std::vector<std::string> m_Answer;
};

}  // namespace vta
