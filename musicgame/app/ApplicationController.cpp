/*
 * Holds the music game's running state: the instrument, song, album and persistent records that
 * are played on, saved and loaded. ApplicationInitializer::Start prepares the log, host and texts,
 * creates the controller from its template and calls Init, which copies the authored tables,
 * registers them for saving and loads the save. After that, screens reach it through Instance(),
 * change records through the unlock and reset methods, and can call Save, whose result says
 * whether the change was kept. GetData ties this together by handing out pointers into the live
 * tables.
 */
#include "musicgame/app/ApplicationController.h"
#include "studiokit/app/ModuleLog.h"

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/device/system/Device.h"
#include "engine/device/screen/Screen.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/AnalyticsService.h"
#include "studiokit/app/Extensions.h"
#include "studiokit/app/HostHooks.h"
#include "studiokit/audio/AudioManager.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/l10n/Service.h"
#include "studiokit/l10n/Utils.h"

namespace Tessant::Gnombles {

namespace {

engine::EngineLocal<engine::Ref<ApplicationController>> g_instance;

}  // namespace

ApplicationController::ApplicationController() {
  MusicTables authored = MusicTables::Authored();
  gameParameters = authored.gameParameters;
  songsTable = std::move(authored.songsTable);
  stickersTable = std::move(authored.albumTable);
  instrumentsTable = std::move(authored.instrumentsTable);
}

ApplicationController::~ApplicationController() = default;

ApplicationController* ApplicationController::Instance() { return g_instance.Get().Get(); }

void ApplicationController::Init(const std::string& /*countryCode*/, const std::string& folderName) {
  StudioKit::Extensions::DontDestroyOnLoad(Object());
  g_instance = engine::Ref<ApplicationController>(this);
  BecomeActive(*this);

  currentInstrument = InstrumentType::None;
  folderNameSaving = folderName;
  m_persistentData = PersistentData(SaveLoadId::PersistentDataId);

  // The methods here change these working copies and leave the authored tables alone, so another
  // Init starts from those again. The copies have to be in place before Register and Load, as
  // GetData returns pointers into them.
  m_gameParameters = gameParameters;
  m_songsTable = songsTable;
  m_albumTable = stickersTable;
  m_instrumentsTable = instrumentsTable;

  RegisterRecordClasses();
  m_saveLoadManager = std::make_unique<StudioKit::SaveLoadManager>(StudioKit::SaveType::Binary,
                                                                   StudioKit::SaveLoadManager::MusicModuleFolder);
  m_saveLoadManager->Register(*this);
  Load();

  AnalyticsService::TrackAppStart();

  engine::Application::SetTargetFrameRate(30);
  engine::QualitySettings::SetVSyncCount(2);
}

// An empty folder tells Load and Save to do nothing; Save then reports failure.
std::string ApplicationController::ContentSavePath() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.GetAppContext) {
    engine::Log::Error("Gnombles: the host gives no app context; the save file is not used");
    return {};
  }
  return host.GetAppContext().ContentSavePath;
}

void ApplicationController::Load() {
  if (!m_saveLoadManager) return;
  const std::string folder = ContentSavePath();
  if (folder.empty()) return;
  m_saveRead = m_saveLoadManager->Load(SaveFileName, folder);
}

bool ApplicationController::Save() {
  if (!m_saveLoadManager) return false;
  const std::string folder = ContentSavePath();
  if (folder.empty()) return false;
  return m_saveLoadManager->Save(SaveFileName, folder);
}

void ApplicationController::Term() {
  StudioKit::Localization::Service::DestroyInstance();

  engine::SceneObject* holder = engine::SceneObject::Create("DestroyOnLoad");
  // Init marked this object to survive scene loads. Hanging it and the audio manager under a plain
  // scene object ties them to that scene again, so they go when it is unloaded.
  Object().GetTransform().SetParent(&holder->GetTransform());
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance())
    audio->Object().GetTransform().SetParent(&holder->GetTransform());

  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp) host.CloseExternalApp(std::string());
}

void ApplicationController::OnApplicationFocus(bool focusStatus) {
  // Losing focus reports the time since focus was last gained, so a player who leaves and returns
  // gives one time for each stretch, not one long one.
  if (focusStatus)
    AnalyticsService::TrackSessionStart();
  else
    AnalyticsService::TrackSessionTime();
  ReportFocus(focusStatus);
}

void ApplicationController::OnApplicationPause(bool pauseStatus) { ReportPause(pauseStatus); }

void ApplicationController::OnDestroy() {
  // Another controller may have registered itself in Init since; its entry must not be cleared.
  if (g_instance.Get().Get() == this) g_instance = engine::Ref<ApplicationController>();
  ResignActive();
}

InstrumentData* ApplicationController::GetCurrentInstrumentData() {
  for (InstrumentData& instrument : m_instrumentsTable.instrumentList)
    if (instrument.type == currentInstrument) return &instrument;
  return nullptr;
}

bool ApplicationController::IsInstrumentUnlocked(InstrumentType type) const {
  for (const InstrumentData& instrument : m_instrumentsTable.instrumentList)
    if (instrument.type == type && instrument.lockContent.Unlocked()) return true;
  return false;
}

std::vector<UnlockableSong>* ApplicationController::GetSongsList(InstrumentType type) {
  for (Lineup& lineup : m_songsTable.lineups)
    if (lineup.instrument == type) return &lineup.songsList;
  return nullptr;
}

UnlockableSong* ApplicationController::GetCurrentSong() {
  std::vector<UnlockableSong>* songs = GetCurrentSongsList();
  if (!songs || currentSong < 0 || currentSong >= static_cast<int32_t>(songs->size())) return nullptr;
  return &(*songs)[static_cast<size_t>(currentSong)];
}

bool ApplicationController::UnlockGnomble() {
  const GnombleType gnomble = Utils::FromInstrumentToGnomble(currentInstrument);
  if (unlockWithStars)
    AnalyticsService::TrackGnombleUnlockWithStar(gnomble);
  else
    AnalyticsService::TrackGnombleUnlockWithScan(gnomble);
  return KeepUnlocked(currentInstrument);
}

// Opens the locked entries of that type and keeps them open only if the save succeeds. On failure
// just the entries opened here are locked again. With nothing to open it returns true without
// saving.
bool ApplicationController::KeepUnlocked(InstrumentType type) {
  std::vector<InstrumentData*> opened;
  for (InstrumentData& instrument : m_instrumentsTable.instrumentList) {
    if (instrument.type != type || instrument.lockContent.Unlocked()) continue;
    instrument.lockContent.SetUnlocked(true);
    opened.push_back(&instrument);
  }
  if (opened.empty() || Save()) return true;
  for (InstrumentData* instrument : opened) instrument->lockContent.SetUnlocked(false);
  return false;
}

// The index counts the played song from 1, which also makes it the 0-based slot of the next song.
// With index 2 and a rating of 2, slot 1 is marked as played and slot 2 opens; with index 3 the
// same rating leaves slot 3 locked. Index 0 marks nothing and opens the first song.
void ApplicationController::UnlockSong(int32_t index, int32_t correct, int32_t totalNotes) {
  std::vector<UnlockableSong>* songs = GetCurrentSongsList();
  if (!songs) return;
  const int32_t count = static_cast<int32_t>(songs->size());
  if (index >= 1 && index <= count) (*songs)[static_cast<size_t>(index - 1)].lockContent.isPlayed = true;

  // A negative correct count means there is no result: the rating stays at -1, which no condition
  // below accepts, and no stars are recorded.
  int32_t rating = -1;
  if (correct >= 0) {
    rating = GetSongEvaluation(correct, totalNotes);
    starEvaluation = rating;
    if (index > 0) {
      AnalyticsService::TrackSongStar(currentInstrument, currentSong, rating);
      if (index <= count) {
        LockableSong& played = (*songs)[static_cast<size_t>(index - 1)].lockContent;
        // Stars only rise here: a replay rated 1 after a 3 keeps the 3.
        if (rating > played.stars) played.stars = rating;
      }
    }
  }

  if (index < count) {
    bool open = false;
    if (index == 0)
      open = true;
    else if (index == 1 || index == 2)
      open = rating >= 2;
    else if (index == 3)
      open = rating == 3;
    if (open) UnlockSong((*songs)[static_cast<size_t>(index)]);
  }
  Save();
}

// Returns early for an open song, so a replay sends no second unlock event. The lock is changed
// before the count over the lineups, so the new song is included in the genre's total and in the
// check for all songs.
void ApplicationController::UnlockSong(UnlockableSong& song) {
  if (song.lockContent.Unlocked()) return;
  song.lockContent.SetUnlocked(true);
  AnalyticsService::TrackSongUnlock(currentInstrument, currentSong);

  const GenreType genre = Utils::GetGenreType(currentInstrument);
  int32_t unlockedOfGenre = 0;
  bool all = true;
  for (const Lineup& lineup : m_songsTable.lineups) {
    const bool sameGenre = Utils::GetGenreType(lineup.instrument) == genre;
    for (const UnlockableSong& s : lineup.songsList) {
      if (s.lockContent.Unlocked()) {
        if (sameGenre) ++unlockedOfGenre;
      } else {
        all = false;
      }
    }
  }
  AnalyticsService::TrackUnlockedSongByGenre(genre, unlockedOfGenre);
  if (all) AnalyticsService::TrackAllSongUnlocked();
}

int32_t ApplicationController::GetSongEvaluation(int32_t correct, int32_t totalNotes) {
  const UnlockableSong* song = GetCurrentSong();
  // A song without notes, or no song in focus, earns nothing rather than dividing by zero.
  if (!song || totalNotes <= 0) return 0;
  // The casts come first because whole-number division would turn 45 of 60 into 0 instead of 75
  // percent. The thresholds are then tried from three stars down, so the first one reached decides
  // the rating.
  const float percent = static_cast<float>(correct) / static_cast<float>(totalNotes) * 100.0f;
  if (percent >= song->threeStarsEvaluation) return 3;
  if (percent >= song->twoStarsEvaluation) return 2;
  if (percent >= song->oneStarEvaluation) return 1;
  return 0;
}

// Changes memory only; the songs stay open after a restart only once something calls Save.
void ApplicationController::UnlockAllSongs() {
  for (Lineup& lineup : m_songsTable.lineups)
    for (UnlockableSong& song : lineup.songsList) {
      song.lockContent.isPlayed = true;
      song.lockContent.SetUnlocked(true);
    }
}

// The save file is not removed: the records are reset in place and the Save at the end writes them
// out.
void ApplicationController::DeleteAllSaves() {
  m_persistentData.neverOpen = false;
  m_persistentData.tutorialCompleted = false;
  m_persistentData.gameTutorialCompleted = false;
  m_persistentData.dailyScans = 0;
  m_persistentData.lastScan = SaveLoadDefault::DefaultDateTime;
  for (Lineup& lineup : m_songsTable.lineups)
    for (UnlockableSong& song : lineup.songsList) song.lockContent.ResetProgress();
  m_albumTable.DeleteAllSaves();
  for (InstrumentData& instrument : m_instrumentsTable.instrumentList) {
    instrument.lockContent.SetUnlocked(false);
    instrument.isEduContentSeen = false;
  }
  Save();
}

// Instruments keep their locks as they are. There is no Save here because RestartTour ends with
// one.
void ApplicationController::ResetTutorial() {
  for (Lineup& lineup : m_songsTable.lineups)
    for (UnlockableSong& song : lineup.songsList) song.lockContent.ResetProgress();
  m_albumTable.ResetTutorial();
  RestartTour();
}

void ApplicationController::RestartTour() {
  m_persistentData.tutorialCompleted = false;
  m_persistentData.gameTutorialCompleted = false;
  // Picks the last unlocked instrument in table order, not the one unlocked most recently, and
  // opens its first song so that one is open after ResetTutorial. With no unlocked instrument no
  // song is opened.
  const InstrumentData* last = nullptr;
  for (const InstrumentData& instrument : m_instrumentsTable.instrumentList)
    if (instrument.lockContent.Unlocked()) last = &instrument;
  if (last) {
    for (Lineup& lineup : m_songsTable.lineups)
      if (lineup.instrument == last->type && !lineup.songsList.empty())
        lineup.songsList.front().lockContent.SetUnlocked(true);
  }
  Save();
}

std::vector<StudioKit::SaveLoadData*> ApplicationController::GetData() {
  std::vector<StudioKit::SaveLoadData*> data = m_instrumentsTable.GetData();
  for (StudioKit::SaveLoadData* record : m_songsTable.GetData()) data.push_back(record);
  for (StudioKit::SaveLoadData* record : m_albumTable.GetData()) data.push_back(record);
  data.push_back(&m_persistentData);
  return data;
}

void ApplicationInitializer::Start() {
  // The controller outlives its scene, so coming back to the scene must not create a second one.
  if (ApplicationController::Instance()) return;

  // The module's notes stay quiet; the app's log stays on.
  StudioKit::ModuleLog::SetQuiet(true);

  // Without the app the substitute host serves the context, the save folder and the resources.
  auto& host = VTExternal::VTExternalInterface::Instance();
  // Stays at its defaults when no host can be set up; the start goes on with them.
  VTExternal::VTAppContextData context;
  if (StudioKit::EnsureHost(ApplicationController::SaveFileName, ApplicationController::ResourcesBundle)) context = host.GetAppContext();
  StudioKit::ModuleLog::Info("Vontrel Interface Initialization: Language Code = [" + context.LanguageCode +
                    "], Country Code = [" + context.CountryCode + "], Folder Saving Name = [" +
                    std::to_string(context.ChildID) + "]");

  // The language is taken from the device; the host context's language code is only logged here.
  StudioKit::Localization::Service::CreateInstance(
      StudioKit::Localization::Utils::ParseSystemLanguage(engine::Device::SystemLanguage()).value_or(std::string()),
      "UK");

  engine::SceneObject* object = engine::Instantiate(applicationControllerTemplate);
  ApplicationController* controller = object ? object->GetComponent<ApplicationController>() : nullptr;
  if (!controller) {
    engine::Log::Error("Gnombles: the application template carries no ApplicationController");
    return;
  }
  controller->Init(std::string(), std::to_string(context.ChildID));
}

}  // namespace Tessant::Gnombles
