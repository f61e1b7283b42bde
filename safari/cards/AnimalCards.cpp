/*
 * Builds a row of cards from the level table, tracks which are known, targeted or unlocked, and
 * toggles the big card of the current target while pausing the game. InitBoard creates the cards;
 * SetupBoard and SetCurrentTarget then set their states. A tap travels through the card's signal
 * to the list's OnCardTapped, which compares the species with the one SetCurrentTarget gave the
 * big card.
 */
#include "safari/cards/AnimalCards.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/AnimalTable.h"
#include "safari/app/ApplicationController.h"
#include "safari/app/HostAssets.h"
#include "safari/drive/GameManager.h"
#include "safari/level/LevelTable.h"
#include "studiokit/l10n/Localizers.h"

namespace Tessant::PellowMiniSafari {

namespace {
void Localize(const engine::Ref<StudioKit::Localization::LocalizerTextPro>& text, const std::string& key) {
  if (StudioKit::Localization::LocalizerTextPro* t = text.Get()) t->UpdateLocalization(key);
}
}  // namespace

// ---- one card ----

void AnimalCardUI::SetFlag(bool& flag, bool value, const char* parameter) {
  // The animator hears only of changes. A flag changed while no animator is held is stored but not
  // sent again later, so Set, which fetches the animator, belongs before the state setters.
  if (flag == value) return;
  flag = value;
  if (engine::Animator* a = animator.Get()) a->SetBool(parameter, value);
}

void AnimalCardUI::SetIsKnown(bool value) { SetFlag(_isKnown, value, "IsKnown"); }
void AnimalCardUI::SetIsTarget(bool value) {
  SetFlag(_isTarget, value, "IsTarget");
  // Applied on each call, outside the change check, so a mark that starts active in the template
  // is switched off even when the flag was already false.
  if (engine::SceneObject* mark = targetMark.Get()) mark->SetActive(_isTarget);
}

void AnimalCardUI::SetIsUnlocked(bool value) {
  SetFlag(_isUnlocked, value, "IsUnlocked");
  if (engine::SceneObject* mark = unlockedMark.Get()) mark->SetActive(_isUnlocked);
}

// Null resets the type to None and leaves the picture and texts as they were; a picture that
// cannot be found likewise leaves the old one. The animator is fetched in either case.
void AnimalCardUI::Set(const AnimalData* data) {
  if (data) {
    m_type = data->type;
    if (engine::Image* image = previewImage.Get())
      if (auto sprite = HostAssets::Sprite(data->cardBoardImage)) image->sprite = sprite;
    Localize(nameText, data->nameLocKey);
    Localize(sizeText, data->sizeLocKey);
    Localize(dietText, data->dietLocKey);
  } else {
    m_type = EAnimalType::None;
  }
  animator = engine::Ref<engine::Animator>(GetAnimator());
}

// Plays the unlock effects without touching _isUnlocked, which SetupBoard sets from the level's
// saved lock.
void AnimalCardUI::Unlock() {
  TriggerAnimation("TriggerUnlock");
  if (engine::SceneObject* mark = unlockedMark.Get()) mark->SetActive(true);
  if (engine::ParticleSystem* particles = starParticleSys.Get()) particles->Play();
}

// ---- the board ----

void AnimalCardListUI::Awake() {
  AnimalCardUI* card = currAnimalPopup.Get();
  if (!card) return;
  for (engine::Button* button : card->Object().GetComponentsInChildren<engine::Button>(true)) {
    button->onClick.AddListener([this] { OnSheetPanelClosed(); });
    // Only the first button found on the big card gets the closing listener.
    break;
  }
}

void AnimalCardListUI::InitBoard(LevelTable& levelTable, AnimalTable& animalTable) {
  // Old cards are destroyed first, so a repeated call replaces the row instead of doubling it.
  for (const engine::Ref<AnimalCardUI>& card : animalCards)
    if (card) engine::Destroy(&card->Object());
  animalCards.clear();
  for (const Level& level : levelTable.levels) {
    engine::SceneObject* object = engine::Instantiate(animalCardTemplate, animalBoardHLGrp.Get());
    AnimalCardUI* card = object ? object->GetComponent<AnimalCardUI>() : nullptr;
    if (!card) continue;
    const AnimalData* data = animalTable.GetAnimalData(level.targetType);
    card->Set(data);
    // The handler keeps the raw data pointer, so the species data must stay in place for as long
    // as the card can be tapped.
    card->onCardTapped.Connect([this, data] { OnCardTapped(data); });
    animalCards.emplace_back(card);
  }
}

void AnimalCardListUI::SetupBoard(LevelTable& levelTable, AnimalTable&) {
  // Pairs card i with level i, which relies on InitBoard having made one card per level, in order,
  // from the same table.
  for (size_t i = 0; i < animalCards.size() && i < levelTable.levels.size(); ++i) {
    AnimalCardUI* card = animalCards[i].Get();
    if (!card) continue;
    card->SetIsUnlocked(levelTable.levels[i].lockableContent.Unlocked());
    // Known is only ever raised here: a card that became known as an earlier target stays known
    // while its level is still locked.
    card->SetIsKnown(card->IsKnown() || card->IsUnlocked());
  }
}

void AnimalCardListUI::SetCurrentTarget(EAnimalType type) {
  currTargetType = type;
  ApplicationController* app = ApplicationController::Instance();
  // Without an application the big card gets type None, and taps on cards of real species then do
  // nothing.
  if (AnimalCardUI* popup = currAnimalPopup.Get()) popup->Set(app ? app->GetAnimalTable().GetAnimalData(type) : nullptr);
  for (const engine::Ref<AnimalCardUI>& card : animalCards) {
    if (!card) continue;
    // When two levels target the same species, both of their cards are marked.
    card->SetIsTarget(card->NPCType() == type);
    card->SetIsKnown(card->IsKnown() || card->IsTarget());
  }
}

void AnimalCardListUI::ShowNPCCardBoard() {
  if (StudioKit::Safari::UIObject* board = animalBoard.Get()) board->Show();
  for (size_t i = 0; i < animalCards.size(); ++i) {
    engine::Ref<AnimalCardUI> card = animalCards[i];
    // The delayed call holds a Ref and tests it when it runs, since InitBoard may have destroyed
    // the card by then. At the default 0.25 s, three cards appear at 0, 0.25 and 0.5 s.
    Invoke([card] {
      if (card) card->Show();
    }, static_cast<float>(i) * cardTweenDelay);
  }
}

void AnimalCardListUI::HideFishBoard() {
  const size_t count = animalCards.size();
  for (size_t i = 0; i < count; ++i) {
    engine::Ref<AnimalCardUI> card = animalCards[i];
    Invoke([card] {
      // The delays run backwards, so the last card leaves first: with three cards at 0.25 s, the
      // last hides after 0.25 s and the first after 0.75 s.
      if (card) card->Hide();
    }, static_cast<float>(count - i) * cardTweenDelay);
  }
}

void AnimalCardListUI::UnwrapTargetCard() {
  for (const engine::Ref<AnimalCardUI>& card : animalCards)
    if (card && card->NPCType() == currTargetType) card->Unlock();
}

void AnimalCardListUI::OnCardTapped(const AnimalData* animalData) {
  AnimalCardUI* popup = currAnimalPopup.Get();
  // Only cards of the big card's own species open or close it; null data, as for a species the
  // table lacks, is ignored.
  if (!popup || !animalData || animalData->type != popup->NPCType()) return;
  if (popup->IsVisible()) {
    popup->Hide();
    OnSheetPanelClosed();
  } else {
    popup->Show();
    OnSheetPanelOpened();
  }
}

void AnimalCardListUI::OnSheetPanelOpened() {
  if (GameManager* manager = GameManager::Instance()) manager->SetPauseEnabled(true);
  onSheetPanelOpened();
}

void AnimalCardListUI::OnSheetPanelClosed() {
  if (GameManager* manager = GameManager::Instance()) manager->SetPauseEnabled(false);
  onSheetPanelClosed();
}

engine::Routine AnimalCardListUI::HideObjectiveTask() {
  co_yield engine::WaitForSeconds{4.0f};
  AnimalCardUI* popup = currAnimalPopup.Get();
  // OnCardTapped toggles, so without this test a card the child had already closed would be opened
  // again. The wait counts from the start of this routine, not from the card's opening.
  if (!popup || !popup->IsVisible()) co_return;
  OnSheetPanelClosed();
  ApplicationController* app = ApplicationController::Instance();
  OnCardTapped(app ? app->GetAnimalTable().GetAnimalData(currTargetType) : nullptr);
}

}  // namespace Tessant::PellowMiniSafari
