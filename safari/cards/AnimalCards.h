#pragma once
// The objective cards of the drive: a row of small cards, one per story level, and the big card of the
// round's target species that opens at the start of a drive and whenever the child taps its small card.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "safari/app/Types.h"
#include "studiokit/ui/UIObject.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace Tessant::StudioKit::Localization {
class LocalizerTextPro;
}

namespace Tessant::PellowMiniSafari {

struct AnimalData;
class AnimalTable;
class LevelTable;

class AnimalCardUI : public StudioKit::Safari::UIObject {
 public:
  engine::Ref<engine::Image> previewImage;
  engine::Ref<StudioKit::Localization::LocalizerTextPro> nameText, sizeText, dietText;
  engine::Ref<engine::ParticleSystem> starParticleSys;
  // Shown while the card is the round's target, and once its species was photographed (each may be missing).
  engine::Ref<engine::SceneObject> targetMark, unlockedMark;
  engine::Signal<> onCardTapped;
  engine::Ref<engine::Animator> animator;

  EAnimalType NPCType() const { return m_type; }
  bool IsKnown() const { return _isKnown; }
  bool IsTarget() const { return _isTarget; }
  bool IsUnlocked() const { return _isUnlocked; }
  void SetIsKnown(bool value);
  void SetIsTarget(bool value);
  void SetIsUnlocked(bool value);

  // Fills the card with a species (or none).
  void Set(const AnimalData* data);
  void Unlock();
  void OnCardTapped() { onCardTapped(); }

 private:
  void SetFlag(bool& flag, bool value, const char* parameter);
  EAnimalType m_type = EAnimalType::None;
  bool _isKnown = false, _isTarget = false, _isUnlocked = false;
};

class AnimalCardListUI : public engine::Component {
 public:
  engine::Ref<engine::Transform> animalBoardHLGrp;
  engine::Ref<StudioKit::Safari::UIObject> animalBoard;
  std::string animalCardTemplate;
  std::vector<engine::Ref<AnimalCardUI>> animalCards;
  float cardTweenDelay = 0.25f;
  engine::Ref<AnimalCardUI> currAnimalPopup;
  EAnimalType currTargetType = EAnimalType::None;
  engine::Signal<> onSheetPanelOpened, onSheetPanelClosed;

  StudioKit::Safari::UIObject* AnimalBoard() const { return animalBoard.Get(); }
  AnimalCardUI* CurrAnimalPopup() const { return currAnimalPopup.Get(); }

  void Awake() override;

  void InitBoard(LevelTable& levelTable, AnimalTable& animalTable);
  void SetupBoard(LevelTable& levelTable, AnimalTable& animalTable);
  void SetCurrentTarget(EAnimalType type);
  void ShowNPCCardBoard();
  void HideFishBoard();
  void UnwrapTargetCard();
  void OnCardTapped(const AnimalData* animalData);
  void OnSheetPanelOpened();
  void OnSheetPanelClosed();
  // Closes the objective card 4 s after it opened, unless the child did.
  engine::Routine HideObjectiveTask();
};

}  // namespace Tessant::PellowMiniSafari
