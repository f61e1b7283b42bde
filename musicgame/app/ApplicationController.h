#pragma once
// The music game's application object: one per run of the module, kept across scene loads. It owns the
// working copies of the content tables and the save file, holds the session state of the screens (the
// character in focus, the chosen song, the results of the last play), and unlocks characters and songs.
//
// ApplicationInitializer, in the module's first scene, starts it once per run.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "musicgame/app/Records.h"
#include "musicgame/app/Tables.h"
#include "studiokit/app/ViewHost.h"
#include "studiokit/flow/FSM_PlayableAnimation.h"
#include "studiokit/save/SaveLoadManager.h"

namespace Tessant::StudioKit {
class AudioFader;
class ImageFader;
}

namespace Tessant::Gnombles {

class LoadingScreenUI;

class ApplicationController : public engine::Component,
                              public StudioKit::ViewHost,
                              public StudioKit::ISaveLoadRoot,
                              public StudioKit::Music::FaderHost {
 public:
  // The save file's name (extension ".vta").
  static constexpr const char* SaveFileName = "Gnombles";
  // The bundle of the module's resources (charts, clips, pictures, texts) as the app ships it.
  static constexpr const char* ResourcesBundle = "gnombles_resources";

  ApplicationController();
  ~ApplicationController() override;

  // Settings: the table assets (the module works on copies made by Init) and the faders of the scene.
  GameParameters gameParameters;
  SongsTable songsTable;
  AlbumTable stickersTable;
  InstrumentsTable instrumentsTable;
  engine::Ref<StudioKit::ImageFader> blackFader;
  engine::Ref<StudioKit::AudioFader> musicFader;
  // The module's loading screen, kept with the controller across scene loads.
  engine::Ref<LoadingScreenUI> loadingScreen;

  // The running controller, or null.
  static ApplicationController* Instance();

  void Init(const std::string& countryCode, const std::string& folderNameSaving);
  // Read or write every record from or to the module's save file in the host's content save folder. Save
  // is true once the records are on disk; a purchase is paid for only then.
  void Load();
  // The last Load read the save file (or found none); false while what was saved could not be read.
  bool SaveWasRead() const { return m_saveRead; }
  bool Save();
  // Leaves the module and hands control back to the host.
  void Term();

  StudioKit::ImageFader* BlackFader() override { return blackFader.Get(); }
  StudioKit::AudioFader* MusicFader() override { return musicFader.Get(); }
  LoadingScreenUI* GetLoadingScreen() { return loadingScreen.Get(); }

  GameParameters& GetGameParameters() { return m_gameParameters; }
  SongsTable& GetSongsTable() { return m_songsTable; }
  AlbumTable& GetAlbumTable() { return m_albumTable; }
  InstrumentsTable& GetInstrumentsTable() { return m_instrumentsTable; }
  PersistentData& GetPersistentData() { return m_persistentData; }
  StudioKit::SaveLoadManager* GetSaveLoadManager() { return m_saveLoadManager.get(); }

  void SetCurrentInstrument(InstrumentType type) { currentInstrument = type; }
  InstrumentType CurrentInstrument() const { return currentInstrument; }
  // The first instrument of the current type, or null.
  InstrumentData* GetCurrentInstrumentData();
  bool IsInstrumentUnlocked(InstrumentType type) const;
  // The songs of the first lineup of that instrument, or null.
  std::vector<UnlockableSong>* GetSongsList(InstrumentType type);
  std::vector<UnlockableSong>* GetCurrentSongsList() { return GetSongsList(currentInstrument); }
  // Entry CurrentSong of the current lineup, or null.
  UnlockableSong* GetCurrentSong();

  // Unlocks the character of the current instrument and keeps it as KeepUnlocked does (reported on every
  // call); false when the save failed and the character is locked again.
  bool UnlockGnomble();
  // Unlocks the character of that instrument and saves it at once (a card scanned, a character bought);
  // when the save fails the character is locked again and false is returned, so the child is never told
  // of an unlock that the next start would not know.
  bool KeepUnlocked(InstrumentType type);
  // `index`: the 1-based number of the song just played in the current lineup, or 0 to open the first song;
  // `correctNotes` < 0 rates nothing.
  void UnlockSong(int32_t index, int32_t correctNotes, int32_t totalNotes);
  void UnlockSong(int32_t index) { UnlockSong(index, -1, -1); }
  // Opens the song and reports it; does not save.
  void UnlockSong(UnlockableSong& song);
  // 0 to 3 stars against the thresholds of the current song.
  int32_t GetSongEvaluation(int32_t correctNotes, int32_t totalNotes);
  // Every song played and unlocked; nothing reported, nothing saved.
  void UnlockAllSongs();

  void DeleteAllSaves();
  void ResetTutorial();
  // The home's start of the guided tour while it is not completed: the tour's flags as ResetTutorial sets
  // them and the first song of the last unlocked character open, but nothing the child has earned (songs,
  // their stars, stickers) locked again. Saves.
  void RestartTour();

  void SetVolumePopupSeen(bool seen) { volumePopupSeen = seen; }
  bool GetVolumePopupSeen() const { return volumePopupSeen; }

  // The records to register: instrument locks, song locks, sticker locks, the persistent data.
  std::vector<StudioKit::SaveLoadData*> GetData() override;

  const std::string& FolderNameSaving() const { return folderNameSaving; }
  InstrumentType PreviousInstrument() const { return prevInstrument; }
  void SetPreviousInstrument(InstrumentType type) { prevInstrument = type; }
  int32_t CurrentSong() const { return currentSong; }
  void SetCurrentSong(int32_t index) { currentSong = index; }
  int32_t PreviousSong() const { return prevSong; }
  void SetPreviousSong(int32_t index) { prevSong = index; }
  int32_t SubsequentSongCount() const { return subsequentSongCount; }
  void SetSubsequentSongCount(int32_t count) { subsequentSongCount = count; }
  int32_t StarsScore() const { return starsScore; }
  void SetStarsScore(int32_t value) { starsScore = value; }
  int32_t CorrectNotes() const { return correctNotes; }
  void SetCorrectNotes(int32_t value) { correctNotes = value; }
  int32_t StarEvaluation() const { return starEvaluation; }
  bool UnlockWithStars() const { return unlockWithStars; }
  void SetUnlockWithStars(bool value) { unlockWithStars = value; }
  bool ContinueToPlay() const { return continueToPlay; }
  void SetContinueToPlay(bool value) { continueToPlay = value; }
  bool IsFakeScan() const { return isFakeScan; }
  void SetIsFakeScan(bool value) { isFakeScan = value; }

  void OnApplicationFocus(bool focusStatus) override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnDestroy() override;

 private:
  // The folder of the save file as the host gives it now; empty (logged) without a host.
  static std::string ContentSavePath();

  std::unique_ptr<StudioKit::SaveLoadManager> m_saveLoadManager;
  bool m_saveRead = true;
  PersistentData m_persistentData;
  GameParameters m_gameParameters;
  SongsTable m_songsTable;
  AlbumTable m_albumTable;
  InstrumentsTable m_instrumentsTable;

  std::string folderNameSaving;
  InstrumentType currentInstrument = InstrumentType::None;
  InstrumentType prevInstrument = InstrumentType::None;
  int32_t currentSong = -1;
  int32_t prevSong = -1;
  int32_t subsequentSongCount = 0;
  int32_t starsScore = 0;
  int32_t correctNotes = 0;
  int32_t starEvaluation = 0;
  bool volumePopupSeen = false;
  bool unlockWithStars = false;
  bool continueToPlay = false;
  bool isFakeScan = false;
};

// Starts the module when its first scene starts, unless it runs already.
class ApplicationInitializer : public engine::Component {
 public:
  // The template of the object that carries the ApplicationController.
  std::string applicationControllerTemplate;

  void Start() override;
};

}  // namespace Tessant::Gnombles
