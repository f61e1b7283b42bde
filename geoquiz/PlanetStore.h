#pragma once
// The geography quiz's only store: a component of the quiz scene registered with PlanetDispatcher under
// VTStoreType::PlanetStore. It learns its context from the host (installing the substitute host when the
// quiz runs alone), keeps the child's progress file, picks the quiz database for the child's language,
// builds the question pools and records which screen is up and why. Every action is passed on to the
// observers as its event.
//
// Scene set-up: fill m_LanguageDbs, m_DefaultQuizDb, m_CountriesDB and PlanetSaveData before the store
// wakes; the start task runs from Start.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "geoquiz/PlanetDatabase.h"
#include "geoquiz/PlanetDispatcher.h"
#include "geoquiz/PlanetQuizDB.h"
#include "geoquiz/PlanetTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace vta::Planet {

class PlanetStore : public Flux::FluxBaseComponentStore<PlanetStore> {
 public:
  // Folder name of the stand-alone save path.
  static constexpr const char* StandAloneSaveFolder = "Planet";
  // Analytics category of every quiz event.
  static constexpr const char* AnalyticsCategory = "Planet";

  // The substitute host, installed when the quiz runs without the app (the host's GetAppContext is
  // unset) and called with the save folder. The tools set it; while nobody has, the store makes a context
  // of its own saving under <persistent data>/ContentManager/Planet/.
  static inline std::function<void(const std::string& saveFolder)> StandAloneHost;

  // Set in the scene.
  std::vector<LanguageDatabase> m_LanguageDbs;
  PlanetQuizDBPtr m_DefaultQuizDb;
  PlanetCountriesDB m_CountriesDB;
  PlanetDataContainer PlanetSaveData;
  engine::Ref<engine::AudioSource> m_AudioSource;

  int FluxStoreID() const override { return static_cast<int>(VTStoreType::PlanetStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return PlanetDispatcher::Instance(); }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void OnDeactivated() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  // The finish frame task: 2 s later the tour is marked finished and the finish panel comes up.
  engine::Routine ShowFinish();
  // Writes the progress file now.
  void HandleProgressSaving();
  // The route segment with that id; null when the route has none.
  const PlanetRouteSegmentData* GetSegmentData(int id) const;
  // The route segment of the progress's current stop.
  const PlanetRouteSegmentData* CurrentSegment() const;
  // Latitude and longitude of the child's country; (0, 0) when the table does not know it.
  std::pair<float, float> GetCountryGeoLocation() const;
  PlanetQuizDBPtr GetQuestionsDbByLanguage() const;
  // Plays the clip once on the store's source; nothing without a clip.
  void PlayAudioEffect(const std::shared_ptr<engine::AudioClip>& clip, float volume);
  // Reports a quiz event to the host's analytics (category "Planet", empty label, no value).
  static void TrackEvent(const std::string& action);

  const std::shared_ptr<PlanetDatabase>& Database() const { return m_Database; }
  std::optional<QuestionData>& CurrentQuestion() { return m_CurrentQuestion; }
  const VTExternal::VTAppContextData& AppContextData() const { return m_AppContextData; }
  int ChildID() const { return m_ChildID; }
  PlanetUIState CurrentUiState() const { return m_CurrentUiState; }
  PlanetGameState CurrentGameState() const { return m_CurrentGameState; }
  PlanetMascotState CurrentMascotState() const { return m_CurrentMascotState; }
  const PlanetQuizDBPtr& QuestionsDb() const { return m_QuestionsDb; }
  // Whether the start task has sent PlanetInitialize.
  bool Initialized() const { return m_initialized; }

  // A child id as the progress folder is named: a negative id counts as its absolute value, 0 as 2.
  static int NormalizeChildID(int childId);

 private:
  engine::Routine StartTask();
  void InstallStandAloneHost();
  void ChangeState(PlanetUIState ui, PlanetGameState game);

  PlanetQuizDBPtr m_QuestionsDb;
  std::shared_ptr<PlanetDatabase> m_Database;
  std::optional<QuestionData> m_CurrentQuestion;
  VTExternal::VTAppContextData m_AppContextData;
  int m_ChildID = 0;
  PlanetUIState m_CurrentUiState = PlanetUIState::Intro;
  PlanetGameState m_CurrentGameState = PlanetGameState::None;
  PlanetMascotState m_CurrentMascotState = PlanetMascotState::Idle;
  bool m_initialized = false;
};

}  // namespace vta::Planet
