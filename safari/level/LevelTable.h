#pragma once
// The story levels and the difficulty curves a round's values are read from.

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "safari/app/Records.h"
#include "safari/app/Types.h"
#include "studiokit/save/SaveLoadData.h"

namespace Tessant::PellowMiniSafari {

struct Level {
  // Unlocked once the level is won.
  LockableContent lockableContent;
  EAnimalType targetType = EAnimalType::None;
  // Where the table's curves are read.
  int32_t difficultyLevel = 0;
  // Tiles drawn before the target may appear.
  int32_t tilesBeforeTarget = 0;
  // Not read by the photo test (it reads the table's).
  float maxAnimalAngle = 0.0f;
  float maxAnimalDistance = 0.0f;
};

// The values of one round. Fields CreateLevel does not write keep their defaults.
struct LevelParameters {
  EAnimalType npcTarget = EAnimalType::None;
  int32_t targetNumber = 0;
  float maxNumberOfNPCs = 0, minJeepSpeed = 0, maxJeepSpeed = 0, accelerationRate = 0, decelerationRate = 0;
  float engagingTime = 0, engagingUnloadSpeed = 0, sonarPointVisibilityPercentage = 0, rotationSpeedMultiplier = 0;
  float speedMultiplier = 0, cameraCooldownTime = 0;
  float maxAnimalAngleMultiplier = 1.0f;
  float maxAnimalDistance = 1.0f;
};

class LevelTable : public StudioKit::ISaveLoadRoot {
 public:
  engine::AnimationCurve minJeepSpeed, maxJeepSpeed, accelerationRate, decelerationRate, targetNumber,
      maxNumberOfNPCs, timeToSpawnNPC, engagingTime, engagingUnloadSpeed, compassOrSonar,
      sonarPointVisibilityPercentage, sonarSpeed, cameraCooldownTime, rotationSpeedMultiplier, speedMultiplier;
  // Play-throughs of the story levels before the progress starts again.
  int32_t levelRounds = 3;
  int32_t maxEndlessDifficultyLevel = 10;
  // The photo limits.
  float maxAnimalAngle = 45.0f;
  float maxAnimalDistance = 20.0f;
  std::vector<Level> levels;

  // The target species and the curves' values at the difficulty level.
  LevelParameters CreateLevel(int32_t difficultyLevel, EAnimalType type) const;
  std::vector<Level>& GetLevels() { return levels; }
  int32_t GetLevelRounds() const { return levelRounds; }
  int32_t GetNumLevels() const { return static_cast<int32_t>(levels.size()); }
  int32_t GetMaxStoryLevel() const { return levelRounds * GetNumLevels(); }
  int32_t GetMaxEndlessDiffultyLevel() const { return maxEndlessDifficultyLevel; }
  // The levels' lock records, in level order.
  std::vector<StudioKit::SaveLoadData*> GetData() override;
};

}  // namespace Tessant::PellowMiniSafari
