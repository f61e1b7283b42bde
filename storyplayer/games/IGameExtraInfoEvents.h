#pragma once
// What a game root that shows extra information over the page offers besides IGameAsset (the quiz's
// root): events when that information starts and finishes showing. The hosting page hides its shared
// navigation buttons meanwhile.

#include "engine/core/Signal.h"

namespace vta {

class IGameExtraInfoEvents {
 public:
  virtual ~IGameExtraInfoEvents() = default;
  virtual engine::Signal<>& OnExtraInfoStartedShowing() = 0;
  virtual engine::Signal<>& OnExtraInfoFinishedShowing() = 0;
};

}  // namespace vta
