#pragma once
// The fade-in of the safari's drive, fact and congratulations views: the panel covers the screen, and 0.5 s
// after the view was made it fades towards transparent by fadeSpeed x frame time each frame. Once it is
// fainter than one step of an 8-bit colour it can no longer be seen: it is then made transparent and
// switched off, so it is not drawn over the scene from then on.

#include "engine/core/Ref.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Image;
}

namespace Tessant::PellowMiniSafari {

class FadingView : public StudioKit::UIView {
 public:
  engine::Ref<engine::Image> fadePanel;
  float fadeSpeed = 1.5f;
  bool isFading = false;

  void Awake() override;
  void Update() override;
};

}  // namespace Tessant::PellowMiniSafari
