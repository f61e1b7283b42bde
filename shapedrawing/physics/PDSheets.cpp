/*
 * Keeps a set of pages of which one is current, and fits the drawing manager, done button, cover
 * and guide pictures to it. The holder registers itself as the single live instance in Start, then
 * loads and resets the first page. Paging goes through LoadSheet, while drawing, done and reset
 * are handed to the current page, after which the holder reads the page's state again and updates
 * the controls. Scene objects join a page through PDSheetSceneObject and are shown, hidden or
 * destroyed with it.
 */
#include "shapedrawing/physics/PDSheets.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/EngineState.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "shapedrawing/engine/PDDrawingManager.h"

namespace VTPhysicsDrawings {

namespace {
engine::EngineLocal<engine::Ref<PDSheetHolder>> s_Holder;
}

// ---- page ----

void PDSheet::Show(bool show) {
  for (const auto& object : SheetSceneObjects)
    if (auto* o = object.Get()) o->SetActive(show);
}

engine::Routine PDSheet::PreProcessSheet() { co_return; }

// A page that accepts drawings has to bring its own version; on a plain one the exception also
// skips the holder's updates after the call.
void PDSheet::ProcessDraw(engine::LineRenderer*) {
  throw std::logic_error("PDSheet.ProcessDraw is not implemented for a plain page");
}

void PDSheet::ResetSheet() {
  for (const auto& object : SheetSceneObjects)
    if (auto* o = object.Get()) engine::Destroy(o);
  // Emptied only after the loop, so objects that report their removal later from OnDestroy find no
  // entry and change nothing.
  SheetSceneObjects = {};
}

void PDSheet::AddSceneObject(engine::SceneObject* object) { SheetSceneObjects.emplace_back(object); }

void PDSheet::RemoveSceneObject(engine::SceneObject* object) {
  auto it = std::find_if(SheetSceneObjects.begin(), SheetSceneObjects.end(),
                         [object](const engine::Ref<engine::SceneObject>& o) { return o.Get() == object; });
  if (it != SheetSceneObjects.end()) SheetSceneObjects.erase(it);
}

// ---- guide picture ----

void PDStepImageController::Hide() {
  if (auto* animator = Animator.Get()) animator->SetBool(s_Hidden, true);
}

// A visible guide is hidden first and gets its new sprite after half a second, so the swap is not
// seen; a hidden one is revealed at once. The animator is fetched again after the wait because it
// may be gone by then. Without animate only the sprite changes and the hidden flag stays as it is.
engine::Routine PDStepImageController::SetImage(std::shared_ptr<engine::Sprite> sprite, bool animate) {
  auto* animator = Animator.Get();
  if (animate && animator) {
    if (!animator->GetBool(s_Hidden)) {
      animator->SetBool(s_Hidden, true);
      co_yield engine::WaitForSeconds{0.5f};
      if (auto* a = Animator.Get()) a->SetBool(s_Hidden, false);
    } else {
      animator->SetBool(s_Hidden, false);
    }
  }
  if (auto* image = Image.Get()) image->sprite = std::move(sprite);
}

// ---- holder ----

PDSheetHolder* PDSheetHolder::Instance() { return s_Holder.Get().Get(); }

PDSheet* PDSheetHolder::CurrentPdSheet() const {
  if (_CurrentSheetIndex < 0 || _CurrentSheetIndex >= static_cast<int>(_PdSheets.size())) return nullptr;
  return _PdSheets[static_cast<size_t>(_CurrentSheetIndex)].Get();
}

void PDSheetHolder::Start() {
  if (PDSheetHolder* live = Instance(); live && live != this) throw std::logic_error("Duplicated Sheet Holder!");
  s_Holder = engine::Ref<PDSheetHolder>(this);
  _CurrentSheetIndex = 0;
  // The start flag is needed because index 0 is already current and would otherwise return early.
  // An empty page list throws here.
  LoadSheet(0, true);
  Reset();
}

void PDSheetHolder::OnDestroy() {
  if (Instance() == this) s_Holder = engine::Ref<PDSheetHolder>();
}

void PDSheetHolder::OnLowMemory() {
  // Pages hold large pictures; free what nothing refers to any more.
  if (Instance() == this) engine::Resources::UnloadUnusedAssets();
}

// The page decides whether drawing is possible, and its answer can change with each action, so
// this follows every call that may alter the page's state.
void PDSheetHolder::SetManagerActive() {
  PDSheet* sheet = CurrentPdSheet();
  if (auto* manager = _PdDrawingManager.Get(); manager && sheet)
    manager->Object().SetActive(sheet->EnableDrawingManager());
}

void PDSheetHolder::LoadSheet(int sheetIndex, bool start) {
  if (sheetIndex < 0 || sheetIndex >= static_cast<int>(_PdSheets.size()))
    throw std::out_of_range("sheetIndex is out of range: " + std::to_string(sheetIndex));
  if (sheetIndex == _CurrentSheetIndex && !start) return;
  if (PDSheet* old = CurrentPdSheet()) old->Show(false);
  // The index has to change before the calls below, since SetManagerActive and UpdateHelpers look
  // up the current page themselves. Width and template path apply from the next stroke on.
  _CurrentSheetIndex = sheetIndex;
  PDSheet* sheet = CurrentPdSheet();
  if (!sheet) return;
  sheet->Show(true);
  SetManagerActive();
  if (auto* manager = _PdDrawingManager.Get()) {
    manager->WidthStart = sheet->LineWidth;
    manager->WidthEnd = sheet->LineWidth;
    manager->Path = sheet->DrawObjectTemplate;
  }
  if (auto* done = DoneButton.Get()) done->Object().SetActive(sheet->ShowDoneButton());
  if (auto* cover = LeftSheetCover.Get()) cover->SetActive(sheet->SheetDrawLocation == SheetDrawLocations::Right);
  UpdateHelpers(true);
  if (!sheet->HasBeenProcessed()) sheet->StartCoroutine(sheet->PreProcessSheet());
}

void PDSheetHolder::Previous() {
  const int n = static_cast<int>(_PdSheets.size());
  if (n == 0) return;
  // The remainder of a negative number is negative in C++, so n is added before the second one.
  // With three pages, going back from 0 gives (3 - 1) % 3 = 2.
  LoadSheet((n + (_CurrentSheetIndex - 1) % n) % n, false);
}

void PDSheetHolder::Next() {
  const int n = static_cast<int>(_PdSheets.size());
  if (n == 0) return;
  LoadSheet((_CurrentSheetIndex + 1) % n, false);
}

void PDSheetHolder::Done() {
  PDSheet* sheet = CurrentPdSheet();
  if (!sheet) return;
  sheet->ProcessDoneButton();
  SetManagerActive();
  if (auto* done = DoneButton.Get()) done->Object().SetActive(sheet->ShowDoneButton());
}

void PDSheetHolder::Reset() {
  PDSheet* sheet = CurrentPdSheet();
  if (!sheet) return;
  sheet->ResetSheet();
  SetManagerActive();
  if (auto* done = DoneButton.Get()) done->Object().SetActive(sheet->ShowDoneButton());
  UpdateHelpers(false);
}

void PDSheetHolder::ProcessDraw(engine::LineRenderer* line) {
  PDSheet* sheet = CurrentPdSheet();
  if (!sheet) return;
  sheet->ProcessDraw(line);
  SetManagerActive();
  if (auto* cover = LeftSheetCover.Get()) cover->SetActive(sheet->SheetDrawLocation == SheetDrawLocations::Right);
  UpdateHelpers(false);
}

// Switches off the guides of the other positions as well, because the previous page may have used
// them. Only the side guide is animated; the centre pair gets new sprites only when it is shown.
void PDSheetHolder::UpdateHelpers(bool animate) {
  PDSheet* sheet = CurrentPdSheet();
  if (!sheet) return;
  auto* controller = ImageController.Get();
  auto showImage = [](engine::Image* image, bool show) {
    if (image) image->Object().SetActive(show);
  };
  switch (sheet->HelperPosition) {
    case HelperPositions::Center: {
      if (controller) controller->Hide();
      const bool show = sheet->ShowHelperImage();
      if (show) {
        if (auto* ghost = CenterGhostImage.Get()) ghost->sprite = sheet->FinalSprite();
        if (auto* step = CenterStepImage.Get()) step->sprite = sheet->CurrentStep();
      }
      showImage(CenterGhostImage.Get(), show);
      showImage(CenterStepImage.Get(), show);
      break;
    }
    case HelperPositions::Side:
      showImage(CenterGhostImage.Get(), false);
      showImage(CenterStepImage.Get(), false);
      if (!controller) break;
      if (sheet->ShowHelperImage())
        controller->StartCoroutine(controller->SetImage(sheet->FinalSprite(), animate));
      else
        controller->Hide();
      break;
    case HelperPositions::None:
      if (controller) controller->Hide();
      showImage(CenterGhostImage.Get(), false);
      showImage(CenterStepImage.Get(), false);
      break;
    default:
      throw std::out_of_range("HelperPosition is out of range");
  }
}

// ---- objects joining a page ----

void PDSheetSceneObject::Awake() { AddToSheet(Target.Get()); }

void PDSheetSceneObject::Start() {
  // The holder registers in its own Start, so an object without a Target may have found none in
  // Awake and tries again here.
  if (!Target && !_Sheet) AddToSheet(Target.Get());
}

void PDSheetSceneObject::OnDestroy() { RemoveFromSheet(); }

void PDSheetSceneObject::AddToSheet(PDSheet* sheet) {
  PDSheetHolder* holder = PDSheetHolder::Instance();
  if (!holder) return;
  PDSheet* taken = sheet ? sheet : holder->CurrentPdSheet();
  if (!taken) return;
  _Sheet = taken;
  taken->AddSceneObject(&Object());
}

void PDSheetSceneObject::RemoveFromSheet() {
  // Uses the page remembered when joining, since another one may be current by now.
  if (auto* sheet = _Sheet.Get()) sheet->RemoveSceneObject(&Object());
}

}  // namespace VTPhysicsDrawings
