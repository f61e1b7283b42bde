#pragma once
// The music game's saved records: the lock of an instrument or a sticker, the lock and best rating of a
// song, and the module's flags and counters ("appData").

#include <cstdint>

#include "studiokit/save/LockableRecord.h"
#include "studiokit/save/SaveLoadData.h"

namespace Tessant::Gnombles {

class LockableContent : public StudioKit::LockableRecord<LockableContent> {
 public:
  static constexpr const char* FullClassName = "Tessant.Gnombles.LockableContent";
  using LockableRecord::LockableRecord;
};

class LockableSong : public StudioKit::SaveLoadRecord<LockableSong, LockableContent> {
 public:
  static constexpr const char* FullClassName = "Tessant.Gnombles.LockableSong";
  using SaveLoadRecord::SaveLoadRecord;
  LockableSong() : SaveLoadRecord(std::string()) {}

  bool isPlayed = false;
  // The song's free sticker pack has been taken.
  bool isFirstCompleted = false;
  // The best rating so far, 0 to 3.
  int32_t stars = 0;
  VTA_FIELDS(unlocked, isPlayed, isFirstCompleted, stars)

  bool IsPlayed() const { return isPlayed; }
  bool IsFirstCompleted() const { return isFirstCompleted; }
  int32_t Stars() const { return stars; }
  // Locked, not played, no free pack taken, no stars.
  void ResetProgress();
};

namespace SaveLoadId {
inline constexpr const char* PersistentDataId = "appData";
}

class PersistentData : public StudioKit::SaveLoadRecord<PersistentData> {
 public:
  static constexpr const char* FullClassName = "Tessant.Gnombles.PersistentData";
  using SaveLoadRecord::SaveLoadRecord;
  PersistentData() : SaveLoadRecord(SaveLoadId::PersistentDataId) {}

  // True once the module has been opened and the welcome stars given.
  bool neverOpen = false;
  bool tutorialCompleted = false;
  bool gameTutorialCompleted = false;
  bool lumivaUnlocked = false;
  // Daily scans used since the day in lastScan.
  int32_t dailyScans = 0;
  // A local date-time as 100-ns ticks since 0001-01-01: the day dailyScans was last reset.
  int64_t lastScan = 0;
  VTA_FIELDS(neverOpen, tutorialCompleted, gameTutorialCompleted, lumivaUnlocked, dailyScans, lastScan)

  bool AlreadyOpen() const { return neverOpen; }
  void SetAlreadyOpen(bool value) { neverOpen = value; }
  bool LumivaUnlocked() const { return lumivaUnlocked; }
  void SetLumivaUnlocked(bool value) { lumivaUnlocked = value; }
  int64_t LastScan() const { return lastScan; }
  void SetLastScan(int64_t ticks) { lastScan = ticks; }
};

// The earliest date-time (tick 0); no record uses it.
struct SaveLoadDefault {
  static constexpr int64_t DefaultDateTime = 0;
};

// Makes the record classes known to the save file (again harmlessly).
void RegisterRecordClasses();

}  // namespace Tessant::Gnombles
