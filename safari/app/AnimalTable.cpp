/*
 * Finds species by a linear scan and gathers their lock records; both hand out pointers into
 * animalList, which adding or removing entries can invalidate.
 */
#include "safari/app/AnimalTable.h"

namespace Tessant::PellowMiniSafari {

AnimalData* AnimalTable::GetAnimalData(EAnimalType type) {
  for (AnimalData& data : animalList)
    if (data.type == type) return &data;
  return nullptr;
}

std::vector<StudioKit::SaveLoadData*> AnimalTable::GetData() {
  std::vector<StudioKit::SaveLoadData*> data;
  for (AnimalData& animal : animalList) data.push_back(&animal.unlockableContent);
  return data;
}

}  // namespace Tessant::PellowMiniSafari
