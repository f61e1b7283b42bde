/*
 * Shows the locked state of characters by tinting a figure's materials and by hiding a button's
 * lock badge.
 */
#include "musicgame/reskin/UnlockableGnomble.h"

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "musicgame/app/ApplicationController.h"

namespace Tessant::Gnombles {

namespace {

void Colour(const std::vector<engine::Ref<engine::Renderer>>& renderers, const engine::Color& colour) {
  for (const engine::Ref<engine::Renderer>& renderer : renderers)
    if (engine::Renderer* r = renderer.Get())
      if (std::shared_ptr<engine::Material> material = r->GetMaterial())
        material->SetColor(UnlockableGnomble::ColorProperty, colour);
}

}  // namespace

void UnlockableGnomble::Start() {
  // An unlocked figure keeps the colours its materials already have.
  if (isLocked) Colour(renderers, engine::Color{0, 0, 0, 1});
}

void UnlockableGnomble::UnlockGraphics() {
  // White is set outright; no earlier colour is remembered or restored.
  Colour(renderers, engine::Color{1, 1, 1, 1});
  // Cleared so that a later Start does not paint the figure black again.
  isLocked = false;
}

void LockableButton::Start() {
  ApplicationController* app = ApplicationController::Instance();
  // Checked at start only.
  if (app && app->IsInstrumentUnlocked(type))
    if (engine::SceneObject* lock = lockGraphic.Get()) lock->SetActive(false);
}

}  // namespace Tessant::Gnombles
