/*
 * Fills one category tile, with picture, text and button each optional.
 */
#include "video/ui/VideoCategory.h"

#include "appbase/localization/TextElementExt.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace vta {

void VideoCategory::SetData(std::shared_ptr<engine::Texture> picture, const std::string& title,
                            std::function<void()> onClick) {
  Object().SetName(title);
  if (RawImage) {
    RawImage->SetEnabled(picture != nullptr);  // no picture: the tile's own look, not a white square
    RawImage->texture = std::move(picture);
  }
  if (Text) {
    Text->supportRichText = false;
    TextElementExt::SetLocalizedTextLiteral(Text.Get(), title);
  }
  // Listeners are added, not replaced: a second SetData with a callback on the same tile would
  // make one click run both.
  if (Button && onClick) Button->onClick.AddListener(std::move(onClick));
}

}  // namespace vta
