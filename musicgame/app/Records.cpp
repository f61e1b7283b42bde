/*
 * Clears a song's progress in memory and registers the three record classes with the save system;
 * neither function writes the save file.
 */
#include "musicgame/app/Records.h"

namespace Tessant::Gnombles {

void LockableSong::ResetProgress() {
  unlocked = false;
  isPlayed = false;
  isFirstCompleted = false;
  stars = 0;
}

void RegisterRecordClasses() {
  StudioKit::SaveLoadData::RegisterClass<LockableContent>();
  StudioKit::SaveLoadData::RegisterClass<LockableSong>();
  StudioKit::SaveLoadData::RegisterClass<PersistentData>();
}

}  // namespace Tessant::Gnombles
