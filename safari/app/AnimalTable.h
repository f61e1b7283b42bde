#pragma once
// The species of the safari: what each looks and sounds like, how fast it moves, its texts and facts.
// Pictures, templates and clips are named by their resource or template names.

#include <string>
#include <vector>

#include "safari/app/Records.h"
#include "safari/app/Types.h"
#include "studiokit/save/SaveLoadData.h"

namespace Tessant::PellowMiniSafari {

struct AnimalData {
  std::string name;
  // Template of the species' Animal and of its fact-scene set.
  std::string animalTemplate;
  std::string educationalTemplate;
  EAnimalType type = EAnimalType::None;
  float minWalkSpeed = 0, maxWalkSpeed = 0, minRunSpeed = 0, maxRunSpeed = 0;
  float walkAccelerationRate = 0, runAccelerationRate = 0, walkDecelerationRate = 0, runDecelerationRate = 0;
  std::string cardBoardImage, cardIconLocked, cardIconUnlocked;
  std::string nameLocKey, sizeLocKey, dietLocKey;
  std::string galleryBoardImage, galleryIconLocked, galleryIconUnlocked;
  std::string audioCustom, audioEat, audioDrink, audioSleep, audioWalk, audioRun;
  AnimalLockableContent unlockableContent;
};

class AnimalTable : public StudioKit::ISaveLoadRoot {
 public:
  std::vector<AnimalData> animalList;

  // The first entry of that species, or null.
  AnimalData* GetAnimalData(EAnimalType type);
  int GetNumAnimals() const { return static_cast<int>(animalList.size()); }
  // One lock record per entry, in order.
  std::vector<StudioKit::SaveLoadData*> GetData() override;
};

// The settings asset of the module.
struct GeneralSettings {
  // Base name of the save file, without extension.
  std::string saveGameName = "PellowMiniSafari";
  // The content code the QR gate expects.
  std::string qRCodeTarget;
  float arEnvironmentOpacity = 0.0f;
  // Stars the QR gate pays.
  int32_t arGainedStars = 0;
  float cameraZoomOutDelay = 3.0f;
  float cameraMaxXRotation = 30.0f;

  const std::string& GetSaveGameName() const { return saveGameName; }
  const std::string& GetQRCodeTarget() const { return qRCodeTarget; }
  float GetEnvironmentOpacity() const { return arEnvironmentOpacity; }
  int32_t GetARGainedStars() const { return arGainedStars; }
  float GetCameraZoomOutDelay() const { return cameraZoomOutDelay; }
  float GetCameraMaxXRotation() const { return cameraMaxXRotation; }
};

}  // namespace Tessant::PellowMiniSafari
