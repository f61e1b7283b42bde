/*
 * Connects the quiz to its host, the saved progress and the question pools. Initialize fetches the
 * context, opens the child's progress and checks its stops. Start then runs a task that picks the
 * quiz database, loads QuestionManager and announces the first screen, so it needs the progress
 * that Initialize opened. Later, actions arrive in OnDispatch, which records the screen or mascot
 * state where the action carries one and emits the matching event to observers. Progress is
 * written when the store is deactivated or the application pauses.
 */
#include "geoquiz/PlanetStore.h"

#include <cstdlib>
#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/util/TextCase.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/QuestionManager.h"

namespace vta::Planet {

int PlanetStore::NormalizeChildID(int childId) {
  if (childId > 0) return childId;
  if (childId == 0) return 2;
  // The most negative id has no positive twin; it keeps its folder apart from every other child's.
  return childId == INT32_MIN ? INT32_MAX : -childId;
}

void PlanetStore::InstallStandAloneHost() {
  if (StandAloneHost) {
    StandAloneHost(StandAloneSaveFolder);
    // A substitute host that set the hook is enough; otherwise the built-in context below takes
    // over, so Initialize has a function to call.
    if (VTExternal::VTExternalInterface::Instance().GetAppContext) return;
    engine::Log::Error("[PlanetStore] The stand-alone host left GetAppContext unset");
  }
  const std::string savePath =
      engine::Application::PersistentDataPath() + "/ContentManager/" + StandAloneSaveFolder + "/";
  // The path is captured by value because the function outlives this call. The folder is made on
  // each request for the context.
  VTExternal::VTExternalInterface::Instance().GetAppContext = [savePath] {
    engine::Files::CreateDirectories(savePath);
    VTExternal::VTAppContextData context;
    context.ChildID = 1;
    context.LanguageCode = "EN";
    context.CountryCode = "UK";
    context.ContentSavePath = savePath;
    return context;
  };
}

void PlanetStore::Initialize() {
  engine::Log::Info("Planet Store Started");
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.GetAppContext) InstallStandAloneHost();
  // The host's function may throw; the quiz then goes on with a default context.
  try {
    m_AppContextData = host.GetAppContext();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PlanetStore] No app context: ") + e.what());
    m_AppContextData = VTExternal::VTAppContextData{};
  }
  m_ChildID = NormalizeChildID(m_AppContextData.ChildID);
  const std::string folder = engine::Files::Combine(m_AppContextData.ContentSavePath, std::to_string(m_ChildID));
  m_Database = std::make_shared<PlanetDatabase>(folder);
  // Progress has to be loaded before the stops are checked below, as StartWp and CurrentWp come
  // from it.
  m_Database->LoadOrCreateProgress();
  // A progress naming stops that this route does not hold (a route shortened by an update) restarts the
  // tour's position at the first stop rather than leaving the quiz without a current stop.
  if (!PlanetSaveData.PlanetRoute.empty() &&
      (!GetSegmentData(m_Database->StartWp()) || !GetSegmentData(m_Database->CurrentWp()))) {
    engine::Log::Warning("[PlanetStore] The progress names stops outside the route; the tour goes on from the first stop");
    const int first = PlanetSaveData.PlanetRoute.front().Id;
    // Only an unknown stop moves: with a route of 1 to 5, start 2 and current 9, the start stays 2
    // and the current stop becomes 1.
    if (!GetSegmentData(m_Database->StartWp())) m_Database->SetStartWp(first);
    if (!GetSegmentData(m_Database->CurrentWp())) m_Database->SetCurrentWp(first);
  }
}

void PlanetStore::Start() { StartCoroutine(StartTask()); }

engine::Routine PlanetStore::StartTask() {
  co_yield nullptr;
  m_CurrentUiState = PlanetUIState::Intro;
  m_QuestionsDb = GetQuestionsDbByLanguage();
  QuestionManager::LoadQuestions(m_QuestionsDb, m_Database);
  // Set before the event goes out, so an observer that asks Initialized() in response gets true.
  m_initialized = true;
  EmitChanges(std::make_shared<PlanetInitialize>());
  // A finished tour is not fresh even with no answers stored: it is announced as Resume here and
  // then moved on to Restart below.
  const bool fresh = !m_Database->HasQuestionsAnswered() && !m_Database->Finished();
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangeStateAct>(
      PlanetUIState::Intro, fresh ? PlanetGameState::NewGame : PlanetGameState::Resume));
  if (m_Database->Finished() && !m_Database->HasQuestionsAnswered())
    PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangeStateAct>(PlanetUIState::Restart, PlanetGameState::None));
}

PlanetQuizDBPtr PlanetStore::GetQuestionsDbByLanguage() const {
  const std::string language = engine::TextCase::ToLower(m_AppContextData.LanguageCode);
  const std::string country = engine::TextCase::ToLower(m_AppContextData.CountryCode);
  const LanguageDatabase* taken = nullptr;
  // The first entry with the language wins. Only the context's codes are lowered, so the table's
  // codes must be lower case already.
  for (const LanguageDatabase& entry : m_LanguageDbs)
    if (entry.LanguageCode == language) {
      taken = &entry;
      break;
    }
  // American English takes a second lookup: EN with US first finds "en", then "en-us" replaces it.
  // If the table has no "en-us", "en" stays.
  if (taken && taken->LanguageCode == "en" &&
      (engine::TextCase::EqualsIgnoreCase(country, "us") || engine::TextCase::EqualsIgnoreCase(country, "usa") ||
       engine::TextCase::EqualsIgnoreCase(country, "22415"))) {
    for (const LanguageDatabase& entry : m_LanguageDbs)
      if (entry.LanguageCode == "en-us") {
        taken = &entry;
        break;
      }
  }
  return taken ? taken->QuizDb : m_DefaultQuizDb;
}

void PlanetStore::ChangeState(PlanetUIState ui, PlanetGameState game) {
  // Both fields change before the event, which is built without them, so observers reading the
  // getters see the new pair.
  m_CurrentUiState = ui;
  m_CurrentGameState = game;
  EmitChanges(std::make_shared<PlanetChangeStateEvt>());
}

void PlanetStore::OnDispatch(Flux::ActionPtr action) {
  if (!action) return;
  // The first matching type handles the action; one of an unlisted type changes nothing and sends
  // no event.
  if (auto a = Flux::As<PlanetChangeStateAct>(action)) {
    ChangeState(a->NewState, a->NewGameState);
  } else if (Flux::Is<PlanetShowButtonsAct>(action)) {
    EmitChanges(std::make_shared<PlanetShowButtonsEvt>());
  } else if (auto info = Flux::As<PlanetShowQuestionInfoAct>(action)) {
    EmitChanges(std::make_shared<PlanetShowQuestionInfoEvt>(info->InfoText));
  } else if (auto mascot = Flux::As<PlanetMascotAct>(action)) {
    m_CurrentMascotState = mascot->MascotState;
    EmitChanges(std::make_shared<PlanetMascotEvt>());
  } else if (auto continent = Flux::As<PlanetChangedContinentAct>(action)) {
    EmitChanges(std::make_shared<PlanetChangedContinent>(continent->Continent, continent->InGame));
  } else if (Flux::Is<PlanetStartNewGame>(action)) {
    ChangeState(PlanetUIState::Planet, PlanetGameState::NewGame);
  } else if (Flux::Is<PlanetResumeGame>(action)) {
    ChangeState(PlanetUIState::Planet, PlanetGameState::Resume);
  } else if (Flux::Is<PlanetStopReached>(action)) {
    EmitChanges(std::make_shared<PlanetStopReachedEvt>());
  } else if (Flux::Is<PlanetShowQuestion>(action)) {
    ChangeState(PlanetUIState::Question, PlanetGameState::Question);
  } else if (auto answer = Flux::As<PlanetChooseAnswer>(action)) {
    EmitChanges(std::make_shared<PlanetChooseAnswerEvt>(answer->IsCorrect, answer->Id));
  } else if (Flux::Is<PlanetRestartGame>(action)) {
    EmitChanges(std::make_shared<PlanetRestartGameEvt>());
  }
}

void PlanetStore::OnDeactivated() {
  FluxBaseComponentStore<PlanetStore>::OnDeactivated();
  HandleProgressSaving();
}

void PlanetStore::OnApplicationPause(bool paused) {
  if (paused) HandleProgressSaving();
}

void PlanetStore::HandleProgressSaving() {
  // There is no database until Initialize has run, and saving before that does nothing.
  if (m_Database) m_Database->SaveToDisk();
}

engine::Routine PlanetStore::ShowFinish() {
  co_yield engine::WaitForSeconds{2.0f};
  // Marked before the dispatch, so whoever reacts to the Restart screen already finds the tour
  // finished.
  m_Database->SetFinished(true);
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangeStateAct>(PlanetUIState::Restart, PlanetGameState::None));
  TrackEvent("Finished Game");
}

const PlanetRouteSegmentData* PlanetStore::GetSegmentData(int id) const {
  // The pointer leads into PlanetRoute itself, so it must not be kept across a change to the
  // route. With duplicate ids the first wins.
  for (const PlanetRouteSegmentData& segment : PlanetSaveData.PlanetRoute)
    if (segment.Id == id) return &segment;
  return nullptr;
}

const PlanetRouteSegmentData* PlanetStore::CurrentSegment() const {
  return m_Database ? GetSegmentData(m_Database->CurrentWp()) : nullptr;
}

std::pair<float, float> PlanetStore::GetCountryGeoLocation() const {
  for (const CountryInfo& info : m_CountriesDB.Info)
    if (engine::TextCase::EqualsIgnoreCase(info.Code, m_AppContextData.CountryCode))
      return {info.Latitude, info.Longitude};
  return {0.0f, 0.0f};
}

void PlanetStore::PlayAudioEffect(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  if (!clip || !m_AudioSource) return;
  m_AudioSource->PlayOneShot(clip, volume);
}

void PlanetStore::TrackEvent(const std::string& action) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // A host need not offer analytics; without the hook the event is dropped.
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent(AnalyticsCategory, action, "", std::nullopt);
}

}  // namespace vta::Planet
