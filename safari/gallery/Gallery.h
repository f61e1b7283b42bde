/*
 * Splits the encyclopedia into a flow state, a panel, a board and the entries on it. Data flows
 * down: FSM_Gallery hands AnimalData pointers to GalleryBoard, which builds icons and fact lines
 * from them. Clicks flow up: GalleryUI turns them into signals that the state connects to on
 * entry. Init has to run before the icons are added on each visit, or those of the last visit
 * would remain.
 */
#pragma once
// The encyclopedia: a panel of the menu scene with one icon per story level, the species' picture and
// name once the child has photographed it in a story level, and its facts, readable once heard.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "safari/app/Types.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIButton.h"
#include "studiokit/ui/UIObject.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Tessant::StudioKit::Localization {
class LocalizerTextPro;
}

namespace Tessant::PellowMiniSafari {

struct AnimalData;
class MenuUI;

// One entry of the icon column. Both setters take the sprite name from the caller and differ
// otherwise only in the lock image.
class AnimalGalleryIcon : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> animalIcon;
  engine::Ref<engine::Image> lockImage;

  engine::Button* Button() const { return button.Get(); }
  void SetAnimalLocked(const std::string& sprite);
  void SetAnimalUnlocked(const std::string& sprite);
};

class AnimalGalleryFact : public StudioKit::Safari::UIObject {
 public:
  engine::Ref<StudioKit::Localization::LocalizerTextPro> text;
  engine::Ref<engine::Image> lockImage;
  engine::Ref<engine::Image> factBorder;
  engine::Ref<StudioKit::Safari::UIButton> btn;

  // SetText and SetLock switch the same line between its two looks, so a line can be reused for
  // another fact.
  void SetText(const std::string& factId);
  void SetLock();
};

class GalleryBoard : public StudioKit::Safari::UIObject {
 public:
  engine::Ref<StudioKit::Localization::LocalizerTextPro> animalName;
  engine::Ref<engine::Image> animalImage;
  engine::Ref<engine::Transform> iconRoot, factsRoot;
  // Names of the templates that are instantiated under iconRoot and factsRoot.
  std::string animalGalleryIconTemplate, animalGalleryFactTemplate;
  // Seconds between two fact lines as they are revealed.
  float factUnrollTime = 0.5f;
  // Pointers to records the board does not own, in the order their icons were added.
  std::vector<AnimalData*> animalDataList;
  // Index into animalDataList, moved by Next and Back and reset by Init.
  int current = 0;

  void Init();
  void AddGalleryIcon(AnimalData* animalData);
  void ShowAnimal(AnimalData* animalData, bool anim);
  void ShowAnimal(EAnimalType type);
  void Next();
  void Back();
  void HideContent(AnimalData* animalData);
  void ShowAnimalImageContent(AnimalData* animalData, bool anim);
  void ShowingFact(AnimalData* animalData);
  void CreateFacts(int n);

  // The fact lines in order.
  std::vector<AnimalGalleryFact*> FactLines() const;

 private:
  engine::Routine UnrollFacts();
  // Handle of the running reveal, kept so that showing another animal can stop it.
  engine::TaskHandle m_unroll;
};

class GalleryUI : public StudioKit::Safari::UIObject {
 public:
  engine::Ref<GalleryBoard> galleryBoard;
  engine::Ref<StudioKit::Safari::UIButton> exitButton;
  engine::Ref<StudioKit::Safari::Popup> lockedFactPopup;
  // Raised by the two click methods below; the panel itself does not decide what follows.
  engine::Signal<> onExitClicked, onLockedFactPopupClicked;

  void Awake() override;
  void Show() override;
  void Hide() override;
  void OnExitClicked() { onExitClicked(); }
  void OnLockedFactPopupClicked() { onLockedFactPopupClicked(); }
  GalleryBoard* GetGalleryBoard() const { return galleryBoard.Get(); }
  StudioKit::Safari::Popup* GetLockedFactPopup() const { return lockedFactPopup.Get(); }
};

class FSM_Gallery : public StudioKit::Safari::FSM_Base {
 public:
  engine::Ref<MenuUI> menuUI;
  engine::Ref<GalleryUI> galleryUI;
  engine::Ref<StudioKit::Safari::Popup> lockedFactPopup;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  void OnLockedFact();
  void ReturnToMenu();
  // Scoped connections: clearing the vector disconnects the state from the panel.
  std::vector<engine::Connection> m_handlers;
  // True between entry and exit; the hide callback checks it before it triggers the menu.
  bool m_active = false;
};

}  // namespace Tessant::PellowMiniSafari
