/*
 * Registers the module's saved record classes with SaveLoadData in one place; the quiz root is why
 * the quiz header is included.
 */
#include "safari/app/Records.h"

#include "safari/quiz/QuizTable.h"

namespace Tessant::PellowMiniSafari {

void RegisterRecordClasses() {
  StudioKit::SaveLoadData::RegisterClass<LockableContent>();
  StudioKit::SaveLoadData::RegisterClass<AnimalLockableContent>();
  StudioKit::SaveLoadData::RegisterClass<PersistentData>();
  StudioKit::SaveLoadData::RegisterClass<QuizSaveRoot>();
}

}  // namespace Tessant::PellowMiniSafari
