/*
 * Each button handler plays the tap sound, when one is set, and then raises its signal, so whoever
 * is connected decides where the flow goes. The other methods switch the tour arrow, the highlight
 * and the bounce triggers, and do nothing when the object concerned is not set.
 */
#include "musicgame/results/View_Congratulations.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"

namespace Tessant::Gnombles {

void View_Congratulations::Tap() {
  if (audioTapButton) audioTapButton->Play();
}

void View_Congratulations::SelectHome() {
  Tap();
  OnHomeSelected();
}

void View_Congratulations::SelectRetry() {
  Tap();
  OnRetrySelected();
}

void View_Congratulations::SelectCatalog() {
  Tap();
  OnCatalogSelected();
}

void View_Congratulations::SelectMap() {
  Tap();
  OnMapSelected();
}

void View_Congratulations::SelectStickerPack() {
  Tap();
  OnStickerPackSelected();
  // Comes after the signal, so the listeners run while the arrow is still as it was at the press.
  HideTutorialArrow();
}

void View_Congratulations::HideTutorialArrow() {
  if (StudioKit::Music::ViewTutorial* tour = GetTutorial())
    if (tour->arrow) tour->arrow->SetActive(false);
}

void View_Congratulations::SetStickerHighlight(bool enabled) {
  if (highlightStickerPackImage) highlightStickerPackImage->Object().SetActive(enabled);
}

void View_Congratulations::EnableBounce() {
  if (stickerPackAnimator) stickerPackAnimator->SetTrigger("Forward");
}

void View_Congratulations::DisableBounce() {
  if (stickerPackAnimator) stickerPackAnimator->SetTrigger("Backward");
}

}  // namespace Tessant::Gnombles
