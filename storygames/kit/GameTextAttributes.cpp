/*
 * Copies the stored style onto a label without checking it, so unset sizes are written as 0 and
 * replace what the label had.
 */
#include "storygames/kit/GameTextAttributes.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace vta {

void GameTextAttributes::SetAttributes(engine::Text* text) const {
  if (!text) {
    engine::Log::Error("[GameTextAttribute SetAttributes] Text is null and shouldn't be");
    return;
  }
  text->font = TextFont;
  text->fontSize = FontSize;
  text->resizeTextMinSize = BestFitMinSize;
  text->resizeTextMaxSize = BestFitMaxSize;
  text->color = TextColor;
}

}  // namespace vta
