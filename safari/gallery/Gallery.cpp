/*
 * Fills and drives the encyclopedia panel inside the menu scene. On entry FSM_Gallery shows the
 * panel, empties the board, then adds one icon per animal and displays the first. Icon clicks and
 * the next and back steps all end in the same pair of calls, one for picture and name and one for
 * the fact lines. Clicks on a locked fact or on the exit button travel through GalleryUI's signals
 * back to the state, which shows the popup or returns to the menu.
 */
#include "safari/gallery/Gallery.h"

#include "engine/core/Scene.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/ApplicationController.h"
#include "safari/app/HostAssets.h"
#include "safari/menu/Menus.h"
#include "studiokit/l10n/Localizers.h"

namespace Tessant::PellowMiniSafari {

namespace {

// Activates the image in any case, but keeps the picture it already has when HostAssets has no
// sprite of that name.
void SetSprite(engine::Image* image, const std::string& name) {
  if (!image) return;
  image->Object().SetActive(true);
  if (auto sprite = HostAssets::Sprite(name)) image->sprite = sprite;
}

}  // namespace

// ---- icons and fact lines ----

void AnimalGalleryIcon::SetAnimalLocked(const std::string& sprite) {
  if (lockImage) lockImage->Object().SetActive(true);
  SetSprite(animalIcon.Get(), sprite);
}

void AnimalGalleryIcon::SetAnimalUnlocked(const std::string& sprite) {
  if (lockImage) lockImage->Object().SetActive(false);
  SetSprite(animalIcon.Get(), sprite);
}

void AnimalGalleryFact::SetText(const std::string& factId) {
  // Lines are reused from one animal to the next, so everything SetLock may have left is undone
  // here: the lock icon, the hidden text, the half-transparent border and the click handler for
  // the locked popup.
  if (lockImage) lockImage->Object().SetActive(false);
  if (StudioKit::Localization::LocalizerTextPro* t = text.Get()) {
    t->Object().SetActive(true);
    t->UpdateLocalization(factId);
  }
  if (engine::Image* border = factBorder.Get()) border->color = {1, 1, 1, 1};
  if (StudioKit::Safari::UIButton* b = btn.Get()) b->onClick.RemoveAllListeners();
}

void AnimalGalleryFact::SetLock() {
  if (lockImage) lockImage->Object().SetActive(true);
  if (StudioKit::Localization::LocalizerTextPro* t = text.Get()) t->Object().SetActive(false);
  if (engine::Image* border = factBorder.Get()) border->color = {1, 1, 1, 0.5f};
  // The panel is looked up at the moment of the click, so a line needs no reference to it. The
  // call reaches FSM_Gallery::OnLockedFact through the panel's signal.
  if (StudioKit::Safari::UIButton* b = btn.Get())
    b->onClick.AddListener([] {
      if (GalleryUI* gallery = engine::FindObjectOfType<GalleryUI>(true)) gallery->OnLockedFactPopupClicked();
    });
}

// ---- the board ----

void GalleryBoard::Init() {
  current = 0;
  animalDataList.clear();
  for (engine::Transform* root : {factsRoot.Get(), iconRoot.Get()}) {
    if (!root) continue;
    // The children are copied first, because detaching one changes the list that would be walked.
    std::vector<engine::Transform*> children;
    for (engine::Transform* child : root->Children()) children.push_back(child);
    for (engine::Transform* child : children) {
      // Detached before it is destroyed, so the root stops listing it at once, whenever the
      // destruction itself takes effect.
      child->SetParent(nullptr);
      engine::Destroy(&child->Object());
    }
  }
}

void GalleryBoard::AddGalleryIcon(AnimalData* animalData) {
  if (!animalData) return;
  // Listed before the icon is built, so Next and Back can reach the animal even if the template
  // yields no icon.
  animalDataList.push_back(animalData);
  engine::SceneObject* object = engine::Instantiate(animalGalleryIconTemplate, iconRoot.Get());
  AnimalGalleryIcon* icon = object ? object->GetComponent<AnimalGalleryIcon>() : nullptr;
  if (!icon) return;
  object->SetName(animalData->name + "-Icon");
  // The handler keeps the raw pointer, so the AnimalData must outlive the icon.
  if (engine::Button* b = icon->Button()) b->onClick.AddListener([this, animalData] {
    ShowAnimalImageContent(animalData, true);
    ShowingFact(animalData);
  });
  if (animalData->unlockableContent.Unlocked())
    icon->SetAnimalUnlocked(animalData->galleryIconUnlocked);
  else
    icon->SetAnimalLocked(animalData->galleryIconLocked);
}

void GalleryBoard::ShowAnimal(AnimalData* animalData, bool anim) {
  ShowAnimalImageContent(animalData, anim);
  ShowingFact(animalData);
}

void GalleryBoard::ShowAnimal(EAnimalType type) {
  // The first entry of that type wins; a type that is not on the board changes nothing.
  for (AnimalData* data : animalDataList)
    if (data && data->type == type) return ShowAnimal(data, true);
}

void GalleryBoard::Next() {
  if (animalDataList.empty()) return;
  // Wraps at the end: with 4 animals, index 3 becomes (3 + 1) % 4 = 0.
  current = (current + 1) % static_cast<int>(animalDataList.size());
  ShowAnimal(animalDataList[static_cast<size_t>(current)], true);
}

void GalleryBoard::Back() {
  if (animalDataList.empty()) return;
  const int count = static_cast<int>(animalDataList.size());
  // Adding count keeps the operand from going negative: with 4 animals, index 0 becomes (0 + 4 -
  // 1) % 4 = 3.
  current = (current + count - 1) % count;
  ShowAnimal(animalDataList[static_cast<size_t>(current)], true);
}

void GalleryBoard::HideContent(AnimalData* animalData) {
  // The new animal is shown from the callback given to TriggerAnimation, not by this method
  // directly.
  TriggerAnimation("HideContent", [this, animalData] { ShowAnimal(animalData, true); });
}

void GalleryBoard::ShowAnimalImageContent(AnimalData* animalData, bool anim) {
  if (!animalData) return;
  const bool unlocked = animalData->unlockableContent.Unlocked();
  if (engine::Image* image = animalImage.Get()) {
    if (auto sprite = HostAssets::Sprite(animalData->galleryBoardImage)) image->sprite = sprite;
    // A locked animal keeps its picture but is tinted solid black, and its name below is left
    // blank.
    image->color = unlocked ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
  }
  if (StudioKit::Localization::LocalizerTextPro* name = animalName.Get()) {
    if (unlocked)
      name->UpdateLocalization(animalData->nameLocKey);
    else
      name->UpdateText(std::string());
  }
  if (anim) TriggerAnimation("ShowContent");
}

std::vector<AnimalGalleryFact*> GalleryBoard::FactLines() const {
  std::vector<AnimalGalleryFact*> lines;
  if (engine::Transform* root = factsRoot.Get())
    for (engine::Transform* child : root->Children())
      if (AnimalGalleryFact* line = child->GetComponent<AnimalGalleryFact>()) lines.push_back(line);
  return lines;
}

void GalleryBoard::CreateFacts(int n) {
  // Brings the number of lines to n while keeping those that can be reused. With 5 lines and n = 3
  // the first two are removed and the last three stay; with 2 lines and n = 3 one is instantiated.
  // Detaching matters here, since FactLines reads the root's children again right afterwards.
  std::vector<AnimalGalleryFact*> lines = FactLines();
  while (static_cast<int>(lines.size()) > n) {
    engine::Transform& first = lines.front()->GetTransform();
    first.SetParent(nullptr);
    engine::Destroy(&first.Object());
    lines.erase(lines.begin());
  }
  for (int i = static_cast<int>(lines.size()); i < n; ++i) engine::Instantiate(animalGalleryFactTemplate, factsRoot.Get());
}

void GalleryBoard::ShowingFact(AnimalData* animalData) {
  if (!animalData) return;
  const std::vector<AnimalEduContent>& facts = animalData->unlockableContent.eduContents;
  CreateFacts(static_cast<int>(facts.size()));
  // Read again after CreateFacts, which may have added or removed lines. The loop checks both
  // sizes, because a template without the component gives fewer lines than facts.
  const std::vector<AnimalGalleryFact*> lines = FactLines();
  for (size_t i = 0; i < facts.size() && i < lines.size(); ++i) {
    lines[i]->Object().SetName(animalData->name + "-Fact-" + std::to_string(i));
    if (facts[i].unlocked)
      lines[i]->SetText(facts[i].contentID);
    else
      lines[i]->SetLock();
  }
  // An unroll still running for the previous animal is stopped first, so that two of them never
  // reveal the same lines together.
  m_unroll.Stop();
  m_unroll = StartCoroutine(UnrollFacts());
}

engine::Routine GalleryBoard::UnrollFacts() {
  // Yields once before collecting the lines, then reveals them one by one. With 3 lines and a step
  // of 0.5 seconds they appear at 0, 0.5 and 1.0 seconds after that, with no wait behind the last.
  co_yield nullptr;
  const std::vector<AnimalGalleryFact*> lines = FactLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i]->Show();
    if (i + 1 < lines.size()) co_yield engine::WaitForSeconds{factUnrollTime};
  }
}

// ---- the panel ----

void GalleryUI::Awake() {
  if (StudioKit::Safari::UIButton* exit = exitButton.Get()) exit->onClick.AddListener([this] { OnExitClicked(); });
}

void GalleryUI::Show() {
  // Visibility goes through the canvas group and not through the object's active flag. Hide also
  // turns off raycasts, so that the invisible panel does not catch clicks meant for the menu.
  engine::CanvasGroup* group = GetCanvasGroup();
  group->alpha = 1.0f;
  group->interactable = true;
  group->blocksRaycasts = true;
}

void GalleryUI::Hide() {
  engine::CanvasGroup* group = GetCanvasGroup();
  group->alpha = 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
}

// ---- the state ----

void FSM_Gallery::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  StudioKit::ViewHost* host = StudioKit::ViewHost::Active();
  menuUI = engine::Ref<MenuUI>(host ? dynamic_cast<MenuUI*>(host->CurrentView()) : nullptr);
  MenuUI* menu = menuUI.Get();
  if (!menu) return;
  galleryUI = engine::Ref<GalleryUI>(menu->GetGalleryUI());
  GalleryUI* gallery = galleryUI.Get();
  if (!gallery) return;
  gallery->Show();
  GalleryBoard* board = gallery->GetGalleryBoard();
  if (board) board->StudioKit::Safari::UIObject::Show();
  lockedFactPopup = engine::Ref<StudioKit::Safari::Popup>(gallery->GetLockedFactPopup());
  menu->HideMainPopup();
  // Only the encyclopedia's own close button shows (and takes the back key) while it is open.
  if (StudioKit::Safari::UIButton* exit = menu->GetExitButton()) exit->Object().SetActive(false);
  // Dropping the old scoped connections first keeps a repeated entry from handling one click
  // twice.
  m_handlers.clear();
  m_handlers.push_back(gallery->onExitClicked.ConnectScoped([this] { ReturnToMenu(); }));
  m_handlers.push_back(gallery->onLockedFactPopupClicked.ConnectScoped([this] { OnLockedFact(); }));
  // Checked only after the handlers are connected, so the exit button still works without a board;
  // ReturnToMenu covers that case.
  if (!board) return;
  board->Init();
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return;
  bool first = true;
  for (AnimalData* species : app->GetAnimals()) {
    board->AddGalleryIcon(species);
    // The opening animal appears without the ShowContent animation. It matches the index 0 that
    // Init has just set, so Next moves on to the second.
    if (first && species) board->ShowAnimal(species, false);
    first = false;
  }
}

void FSM_Gallery::OnLockedFact() {
  StudioKit::Safari::Popup* popup = lockedFactPopup.Get();
  // Taps while the popup is visible are ignored, so they do not queue further hide calls.
  if (!popup || popup->IsVisible()) return;
  popup->Show();
  // The delayed call holds its own Ref and not the state, and tests it because the popup may be
  // gone after 1.5 seconds.
  engine::Ref<StudioKit::Safari::Popup> ref = lockedFactPopup;
  if (ApplicationController* app = ApplicationController::Instance())
    app->Invoke([ref] {
      if (ref) ref->Hide();
    }, 1.5f);
}

void FSM_Gallery::ReturnToMenu() {
  GalleryUI* gallery = galleryUI.Get();
  GalleryBoard* board = gallery ? gallery->GetGalleryBoard() : nullptr;
  if (!board) {
    SetTrigger(FSM_Triggers::MENU);
    return;
  }
  // The menu trigger waits for the board's hide callback. By then the state may already have been
  // left, hence the m_active test.
  board->StudioKit::Safari::UIObject::Hide([this] {
    if (m_active) SetTrigger(FSM_Triggers::MENU);
  });
}

void FSM_Gallery::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_active = false;
  m_handlers.clear();
}

}  // namespace Tessant::PellowMiniSafari
