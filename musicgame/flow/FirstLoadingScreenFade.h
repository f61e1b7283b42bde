#pragma once
// The fade of the module's first loading screen: when it starts, its panels go transparent and fade in;
// StartFade fades them in or out again. onPanelFaded tells when a fade has finished.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {
class CanvasGroup;
}

namespace Tessant::Gnombles {

class FirstLoadingScreenFade : public engine::Component {
 public:
  enum class FadeType { Fade_In = 0, Fade_Out = 1 };
  struct LoadingPanel {
    bool isStartingLoadingPanel = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;
  };

  std::vector<LoadingPanel> loadingPanels;
  float fadeTime = 1.0f;
  engine::Signal<> onPanelFaded;

  void Start() override;
  void StartFade(float time, FadeType fadeType);

 private:
  engine::Routine Fade(float time, FadeType fadeType);
  void SetAlpha(float alpha);
};

}  // namespace Tessant::Gnombles
