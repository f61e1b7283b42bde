/*
 * Runs the letters game as a state machine fed by dispatched actions. Load reads the question
 * parameters and the child's record, settles the question, answer form and time limit, and raises
 * Initialized, which StartStore waits for before it sets the first state. From there OnDispatch
 * maps actions to states, and observers answer a state with the action that moves the game on.
 * Cube clicks go to CheckAnswer, which walks WordIndex through m_Answer in Word mode. A timed
 * round that runs out passes through Retry back to SpawnEnvironment, while a finished one ends in
 * Complete.
 */
#include "camservice/argames/letters/ARLettersStore.h"

#include <exception>
#include <regex>

#include "services/analytics/TrackedActions.h"
#include "camservice/argames/ARConstants.h"
#include "camservice/argames/ARGameActions.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "content/manager/AppServiceManager.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/util/TextCase.h"
#include "engine/util/Utf8.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta {

// The body reads ChildData, not childData, which may have been moved from. The record stays
// shared, so what Complete changes in it reaches the object passed in, while Level keeps the value
// this round started with.
ARLetterLevel::ARLetterLevel(const ARLettersGameParams& params, std::shared_ptr<ChildSurpriseData> childData)
    : ChildData(childData ? std::move(childData) : std::make_shared<ChildSurpriseData>()) {
  Level = ChildData->Level;
  if (Level == 1) {
    Question = params.Question_2;
    QuestionInfo = params.Question_2_info;
    QuestionAnswer = params.Question_2_answer;
  } else if (Level == 2) {
    Question = params.Question_3;
    QuestionInfo = params.Question_3_info;
    QuestionAnswer = params.Question_3_answer;
  } else {
    Question = params.Question_1;
    QuestionInfo = params.Question_1_info;
    QuestionAnswer = params.Question_1_answer;
  }
}

// Expects one whole character, not a byte: the last case is the two-byte UTF-8 no-break space.
bool ARLettersStore::IsBlank(const std::string& character) {
  return character == " " || character == "\t" || character == "\n" || character == "\r" || character == "\xC2\xA0";
}

// "#FF0000" is Color and "42" is Number. "4 2" and an empty answer are both Word, since the
// pattern needs at least one digit and nothing else.
LetterGameMode ARLettersStore::ModeOf(const std::string& answer) {
  if (!answer.empty() && answer.front() == '#') return LetterGameMode::Color;
  static const std::regex digits("^[0-9]+$");
  if (std::regex_match(answer, digits)) return LetterGameMode::Number;
  return LetterGameMode::Word;
}

std::string ARLettersStore::CharacterAt(int index) const {
  return index >= 0 && index < static_cast<int>(m_Answer.size()) ? m_Answer[static_cast<size_t>(index)] : std::string();
}

// The caller sets WordIndex to 0 first, as Load and the retry do. For " CAT" the index moves to 1
// and CurrentValue becomes "C"; an answer of blanks alone leaves CurrentValue empty, because
// CharacterAt returns an empty text past the end.
void ARLettersStore::ResetTarget() {
  // Leading white space has no cubes either.
  if (GameMode == LetterGameMode::Word)
    while (WordIndex < static_cast<int>(m_Answer.size()) && IsBlank(CharacterAt(WordIndex))) ++WordIndex;
  CurrentValue = GameMode == LetterGameMode::Word ? CharacterAt(WordIndex)
                                                  : (CurrentLevelData ? CurrentLevelData->QuestionAnswer : "");
}

void ARLettersStore::Load(bool isAR, std::shared_ptr<SurpriseLoadResult> surpriseData,
                          CompletionCallback onGameComplete, engine::SceneObject* surpriseGO) {
  VTDispatcher::Instance().Dispatch(std::make_shared<ARTrackGame>(ARGameType::Letters, !isAR));
  if (Root) Root->SetActive(false);
  ARGameBaseStore::Load(isAR, std::move(surpriseData), std::move(onGameComplete), surpriseGO);
  Initialized = true;
  WordIndex = 0;

  GameParams = {};
  const std::string text = m_SurpriseData && m_SurpriseData->GameParams ? *m_SurpriseData->GameParams : "";
  try {
    if (!text.empty()) GameParams = engine::JsonUtility::FromJson<ARLettersGameParams>(text);
  } catch (const std::exception& error) {
    // The catalog's parameters are unreadable: the game plays with an empty question set.
    engine::Log::Error(std::string("[ARLettersStore] The game parameters could not be read: ") + error.what());
  }
  std::shared_ptr<Child> child = Child::Current();
  const int surpriseID = m_SurpriseData ? m_SurpriseData->SurpriseID : 0;
  CurrentLevelData = std::make_shared<ARLetterLevel>(GameParams, child ? child->GetSurpriseData(surpriseID) : nullptr);
  // Split by character, so one of several bytes is still a single step of WordIndex.
  m_Answer = engine::Utf8::Characters(CurrentLevelData->QuestionAnswer);

  GameMode = ModeOf(CurrentLevelData->QuestionAnswer);
  ResetTarget();

  TotalGameTime = 0;
  if (CurrentLevelData->Level > 0) {
    // Level 0 keeps a limit of 0 and is untimed. In Word mode the limit is per character, blanks
    // included, so "RED CAR" gets seven times the constant.
    TotalGameTime = CurrentLevelData->Level == 1 ? ARConstants::LettersTimePerWorldEasy
                                                 : ARConstants::LettersTimePerWorldHard;
    if (GameMode == LetterGameMode::Word) TotalGameTime *= static_cast<float>(m_Answer.size());
  }
}

void ARLettersStore::Start() { StartCoroutine(StartStore()); }

engine::Routine ARLettersStore::StartStore() {
  if (Root) Root->SetActive(false);
  while (!Initialized) co_yield nullptr;
  if (Root) Root->SetActive(true);
  co_yield nullptr;
  SetState(LettersGameState::SpawnEnvironment);
}

// GameState is written before the event goes out, because observers read it from the store when
// they handle the event.
void ARLettersStore::SetState(LettersGameState state) {
  GameState = state;
  EmitChanges(std::make_shared<ARLettersStateChanged>());
}

void ARLettersStore::OnDispatch(Flux::ActionPtr action) {
  // In Retry everything but ARLettersGameRetry is dropped, so a late cube click cannot advance the
  // answer. The retry event goes out before SpawnEnvironment, which lets observers clear the old
  // round first.
  if (GameState == LettersGameState::Retry) {
    if (auto retry = Flux::As<ARLettersGameRetry>(action)) {
      WordIndex = 0;
      ResetTarget();
      EmitChanges(retry);
      SetState(LettersGameState::SpawnEnvironment);
    }
    return;
  }
  if (Flux::Is<ARLettersCubesSpawned>(action)) {
    const bool hasFact = CurrentLevelData && !CurrentLevelData->QuestionInfo.empty();
    SetState(hasFact ? LettersGameState::FactExplanation : LettersGameState::Question);
  } else if (Flux::Is<ARLettersFactsShown>(action)) {
    SetState(LettersGameState::Question);
  } else if (Flux::Is<ARLettersQuestionShown>(action)) {
    SetState(LettersGameState::OnBoarding);
  } else if (Flux::Is<ARLettersOnboardingComplete>(action)) {
    GameState = LettersGameState::GameLoop;
    if (IsTimedGame()) StartCoroutine(Countdown());
    EmitChanges(std::make_shared<ARLettersStateChanged>());
  } else if (Flux::Is<ARLettersGameCompleted>(action)) {
    Complete();
  } else if (Flux::Is<ARFinalAnimationComplete>(action)) {
    if (m_OnGameComplete) m_OnGameComplete();
  } else if (auto clicked = Flux::As<ARLettersCubeClicked>(action)) {
    CheckAnswer(clicked->CubeID, clicked->CubeValue);
  } else if (auto board = Flux::As<ARLettersRegisterEnvProperties>(action)) {
    CurrentEvnProperties = board->Properties;
    SetState(LettersGameState::SpawnTargets);
  } else if (auto fallback = Flux::As<ARSwitchToFallback>(action)) {
    SwitchToFallback(fallback->Auto, fallback->Label);
  }
}

// Matches by value and without regard to case, so in "EGG" a cube with G fits either G. The result
// is emitted before any change of state or target. Traced on "A B": A moves WordIndex from 0 to 1,
// the blank moves it to 2, and CurrentValue becomes "B".
void ARLettersStore::CheckAnswer(int cubeID, const std::string& value) {
  const bool valid = engine::TextCase::ToUpper(value) == engine::TextCase::ToUpper(CurrentValue);
  EmitChanges(std::make_shared<ARLettersCubeClickedResult>(cubeID, valid));
  if (!valid) return;
  if (GameMode != LetterGameMode::Word) {
    m_IsGameCompleted = true;
    SetState(LettersGameState::GameCompleted);
    return;
  }
  // A run of white space between words (or after the last one) has no cubes: it is stepped over whole, so
  // an answer with a double or a trailing space can still be finished.
  ++WordIndex;
  while (WordIndex < static_cast<int>(m_Answer.size()) && IsBlank(CharacterAt(WordIndex))) ++WordIndex;
  if (WordIndex >= static_cast<int>(m_Answer.size())) {
    m_IsGameCompleted = true;
    SetState(LettersGameState::GameCompleted);
    return;
  }
  CurrentValue = CharacterAt(WordIndex);
  EmitChanges(std::make_shared<ARLetterChanged>());
}

engine::Routine ARLettersStore::Countdown() {
  StartGameTime = engine::Time::Elapsed();
  co_yield engine::WaitForSeconds{TotalGameTime};
  // The round may have been won during the wait, so only one still in GameLoop is sent to Retry.
  if (GameState == LettersGameState::GameLoop) SetState(LettersGameState::Retry);
}

// Levels 0 to 2 gain a star and rise by one, so 2 becomes 3; from level 3 on the record is neither
// changed nor saved. JustUnlocked is true only when level 0 was played. The end callback is not
// called here: it waits for ARFinalAnimationComplete.
void ARLettersStore::Complete() {
  GameState = LettersGameState::Celebration;
  const int level = CurrentLevelData ? CurrentLevelData->Level : 0;
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent("ARGame", "Letters", "Completed", level);
  if (CurrentLevelData && level <= 2) {
    std::shared_ptr<ChildSurpriseData> record = CurrentLevelData->ChildData;
    record->JustUnlocked = level == 0;
    record->Stars += 1;
    record->Level += 1;
    UpdateSurpriseInfo(record);
  }
  if (CurrentEvnProperties) CurrentEvnProperties->ShowCelebration();
  EmitChanges(std::make_shared<ARLettersStateChanged>());
}

void ARLettersStore::SwitchToFallback(bool automatic, const std::string& label) {
  // The flag is not lowered again in this class, so the switch and its tracking event happen once
  // per store.
  if (IsSwithingToFallback) return;
  IsSwithingToFallback = true;
  AppServiceManager::SwitchARtoFallback(m_SurpriseData ? m_SurpriseData->SurpriseID : 0);
  auto event = std::make_shared<AnalyticsTrackEvent>();
  event->SetEventCategory("ARGame").SetEventAction(automatic ? "ARtoFallback_Auto_" + label : "ARtoFallback_User");
  VTDispatcher::Instance().Dispatch(std::make_shared<TrackAnalyticsEventAction>(event));
}

}  // namespace vta
