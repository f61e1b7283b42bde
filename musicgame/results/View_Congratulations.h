#pragma once
// The song results screen's view: the cleared song's line, the stars earned, the star rating animation,
// the sticker pack with its price button, the buy popup, the error popup and the keep-playing popup.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "studiokit/l10n/Localizers.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIObject.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Text;
}

namespace Tessant::Gnombles {

class ScoreVisualizer;
class StickerPack;
class StickerPackButton;

class View_Congratulations : public StudioKit::Music::UIView {
 public:
  engine::Signal<> OnHomeSelected, OnRetrySelected, OnCatalogSelected, OnMapSelected, OnStickerPackSelected;

  engine::Ref<engine::AudioSource> audioTapButton;
  engine::Ref<ScoreVisualizer> scoreVisualizer;
  engine::Ref<engine::Animator> starEvaluation;
  engine::Ref<engine::Text> congratulationText;
  engine::Ref<engine::Text> earnedStars;
  engine::Ref<StickerPackButton> stickerPackButton;
  engine::Ref<engine::Image> highlightStickerPackImage;
  engine::Ref<engine::Animator> stickerPackAnimator;
  engine::Color stickerPackDisableColor{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Ref<engine::SceneObject> stickerPanel;
  engine::Ref<StickerPack> stickerPack;
  std::vector<engine::Ref<engine::Text>> packCost;
  engine::Ref<StudioKit::Music::UIObject> addStickerPanel;
  engine::Ref<StudioKit::Music::UIPopup> addStickerPopup;
  engine::Ref<engine::Text> addStickerText;
  engine::Ref<StudioKit::Music::UIObject> panelPopup;
  engine::Ref<StudioKit::Music::UIPopup> errorPopup;
  engine::Ref<StudioKit::Localization::Music::LocalizerTextPro> errorPopupText;
  engine::Ref<StudioKit::Music::UIObject> keepPlayingCanvas;
  engine::Ref<StudioKit::Music::UIPopup> keepPlayingPopup;

  void SelectHome();
  void SelectRetry();
  void SelectCatalog();
  void SelectMap();
  // Also hides the arrow of the view's tour, when there is one.
  void SelectStickerPack();
  void SetStickerHighlight(bool enabled);
  // The pack button's bounce hint ("Forward" starts it, "Backward" stops it).
  void EnableBounce();
  void DisableBounce();
  // Hides the tour's arrow (when the view has a tour).
  void HideTutorialArrow();

 private:
  void Tap();
};

}  // namespace Tessant::Gnombles
