#pragma once
// The photo safari's saved records: the lock of a species, a level or a quiz; the facts of a species with
// their heard flags; and the module's flags and counters ("appData").

#include <cstdint>
#include <string>
#include <vector>

#include "safari/app/Types.h"
#include "studiokit/save/LockableRecord.h"
#include "studiokit/save/SaveLoadData.h"

namespace Tessant::PellowMiniSafari {

class LockableContent : public StudioKit::LockableRecord<LockableContent> {
 public:
  static constexpr const char* FullClassName = "Tessant.PellowMiniSafari.LockableContent";
  using LockableRecord::LockableRecord;
};

// One fact of a species: its text key, the key whose text names its voice, and whether it was heard.
struct AnimalEduContent {
  std::string contentID;
  std::string audioPathID;
  bool unlocked = false;
  VTA_FIELDS(contentID, audioPathID, unlocked)

  const std::string& ContentID() const { return contentID; }
  const std::string& AudioPathID() const { return audioPathID; }
  void SetAudioPathID(std::string value) { audioPathID = std::move(value); }
  bool Unlocked() const { return unlocked; }
  void SetUnlocked(bool value) { unlocked = value; }
};

// A species' lock (photographed in a story level) and its facts.
class AnimalLockableContent : public StudioKit::SaveLoadRecord<AnimalLockableContent, LockableContent> {
 public:
  static constexpr const char* FullClassName = "Tessant.PellowMiniSafari.AnimalLockableContent";
  using SaveLoadRecord::SaveLoadRecord;
  AnimalLockableContent() : SaveLoadRecord(std::string()) {}

  std::vector<AnimalEduContent> eduContents;
  VTA_FIELDS(unlocked, eduContents)

  std::vector<AnimalEduContent>& EduContents() { return eduContents; }
};

class PersistentData : public StudioKit::SaveLoadRecord<PersistentData> {
 public:
  static constexpr const char* FullClassName = "Tessant.PellowMiniSafari.PersistentData";
  using SaveLoadRecord::SaveLoadRecord;
  PersistentData() : SaveLoadRecord(SaveLoadId::PersistentDataId) {}

  bool isfirstIntroSeen = false;
  bool arTutorialSeen = false;
  bool gameTutorialSeen = false;
  // -1: no quiz pending; otherwise the index of the pending quiz's next question.
  int32_t quizQuestionIndex = -1;
  // Story progress.
  int32_t currentLevel = 0;
  // Rounds won in total.
  int32_t globalCurrentLevel = 0;
  // Passes through the QR gate.
  int32_t totalScans = 0;
  bool showGameCinematic = true;
  bool showQRCode = true;
  // The track's tiles (template names, oldest first) for resuming a drive.
  std::vector<std::string> levelConfiguration;
  // The jeep's percent along the current tile for resuming.
  double splineTravelled = 0;
  VTA_FIELDS(isfirstIntroSeen, arTutorialSeen, gameTutorialSeen, quizQuestionIndex, currentLevel, globalCurrentLevel,
             totalScans, showGameCinematic, showQRCode, levelConfiguration, splineTravelled)

  void SetFirstIntroSeen(bool value) { isfirstIntroSeen = value; }
  bool IsFirstIntroSeen() const { return isfirstIntroSeen; }
  void SetArTutorialSeen() { arTutorialSeen = true; }
  bool IsArTutorialSeen() const { return arTutorialSeen; }
  void SetGameTutorialSeen() { gameTutorialSeen = true; }
  bool IsGameTutorialSeen() const { return gameTutorialSeen; }
  int32_t GetQuizQuestionIndex() const { return quizQuestionIndex; }
  void SetQuizQuestionIndex(int32_t index) { quizQuestionIndex = index; }
  bool IsQuizToComplete() const { return quizQuestionIndex >= 0; }
  void SetQuizToComplete(bool pending) { quizQuestionIndex = pending ? 0 : -1; }
  int32_t GetCurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int32_t level) { currentLevel = level; }
  int32_t GetGlobalCurrentLevel() const { return globalCurrentLevel; }
  void SetGlobalCurrentLevel(int32_t level) { globalCurrentLevel = level; }
  int32_t GetTotalScans() const { return totalScans; }
  void SetTotalScans(int32_t scans) { totalScans = scans; }
  bool GetShowGameCinematic() const { return showGameCinematic; }
  void SetShowGameCinematic(bool value) { showGameCinematic = value; }
  bool GetShowQRCode() const { return showQRCode; }
  void SetShowQRCode(bool value) { showQRCode = value; }
  void SetLevelConfiguration(const std::vector<std::string>& tiles) { levelConfiguration = tiles; }
  const std::vector<std::string>& GetLevelConfiguration() const { return levelConfiguration; }
  void SetSplineTravelled(double percent) { splineTravelled = percent; }
  double GetSplineTravelled() const { return splineTravelled; }
};

// Makes the record classes known to the save file (again harmlessly).
void RegisterRecordClasses();

}  // namespace Tessant::PellowMiniSafari
