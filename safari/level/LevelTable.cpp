/*
 * Turns a difficulty level into the values of a round by reading the curves, and hands out the
 * levels' lock records for saving.
 */
#include "safari/level/LevelTable.h"

namespace Tessant::PellowMiniSafari {

LevelParameters LevelTable::CreateLevel(int32_t difficultyLevel, EAnimalType type) const {
  const float x = static_cast<float>(difficultyLevel);
  LevelParameters p;
  p.npcTarget = type;
  p.maxNumberOfNPCs = maxNumberOfNPCs.Evaluate(x);
  p.minJeepSpeed = minJeepSpeed.Evaluate(x);
  p.maxJeepSpeed = maxJeepSpeed.Evaluate(x);
  p.accelerationRate = accelerationRate.Evaluate(x);
  p.decelerationRate = decelerationRate.Evaluate(x);
  return p;
}

std::vector<StudioKit::SaveLoadData*> LevelTable::GetData() {
  std::vector<StudioKit::SaveLoadData*> data;
  // Iterates by reference, since the pointers must lead into the table itself; they stay valid
  // only while levels is not resized.
  for (Level& level : levels) data.push_back(&level.lockableContent);
  return data;
}

}  // namespace Tessant::PellowMiniSafari
