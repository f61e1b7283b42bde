#pragma once
// The music game's own loading screen, kept with the application controller across scene loads. It shows
// one of four looks (a black overlay, a progress bar, or the characters' loading animation, slow or quick),
// fades it in and out, and tells through onAnimationCompleted when a fade has finished (with its direction).

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Slider;
}  // namespace engine

namespace Tessant::StudioKit::Music {
class UIObject;
}

namespace Tessant::Gnombles {

class LoadingScreenUI : public engine::Component {
 public:
  enum class FadeType { FadeIn = 0, FadeOut = 1 };
  enum class LoadingScreenType { BlackOverlay = 0, ProgressBar = 1, Gnombles = 2, FastGnombles = 3 };

  // Settings.
  engine::Ref<engine::Slider> loadingBar;
  engine::Ref<engine::Slider> loadingBarGnombles;
  engine::Ref<engine::Image> blackOverlay;
  engine::Ref<StudioKit::Music::UIObject> progressUI;
  engine::Ref<StudioKit::Music::UIObject> gnomblesUI;
  engine::Ref<engine::Animator> gnomblesAnimator;

  // A fade has finished: FadeIn once the screen covers everything, FadeOut once it is gone.
  engine::Signal<FadeType> onAnimationCompleted;

  void Start() override;

  // The component's own canvas group.
  engine::CanvasGroup* CanvasGroup();
  LoadingScreenType LoadingType() const { return m_loadingType; }
  void SetLoadingScreenType(LoadingScreenType type) { m_loadingType = type; }
  FadeType CurrentFadeType() const { return currentFadeType; }

  void Show();
  void Hide();
  // The bar of the current look (none for the black overlay), 0 to 1.
  void UpdateBarValue(float value);
  void SetLoadingScreenEnabled(float animationTime, bool value);
  void SetLoadingGnomblesEnabled(float animationTime, bool value);
  // Raises onAnimationCompleted with the current fade direction.
  void OnAnimationCompleted();
  // The end of the characters' loading animation (an animation event).
  void OnIntroAnimationCompleted();

  virtual engine::Routine FadeAnimationTask(engine::Ref<engine::Slider> bar,
                                            engine::Ref<engine::CanvasGroup> uiCanvasGroup, float animationTime,
                                            FadeType fadeType);
  // One second of game time, then OnAnimationCompleted.
  engine::Routine StartLoadingTask();

 private:
  void Enable(StudioKit::Music::UIObject* ui, engine::Slider* bar, float animationTime, bool value);

  engine::Ref<engine::CanvasGroup> m_canvasGroup;
  FadeType currentFadeType = FadeType::FadeOut;
  LoadingScreenType m_loadingType = LoadingScreenType::BlackOverlay;
};

}  // namespace Tessant::Gnombles
