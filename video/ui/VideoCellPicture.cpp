/*
 * Limits picture loads to one per slot and frame, and shows a landscape picture as a square by
 * narrowing the part of the texture that is drawn.
 */
#include "video/ui/VideoCellPicture.h"

#include "content/cache/ImageHelper.h"
#include "engine/core/Time.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace vta::VideoCellPicture {

bool TakeSlot(int64_t& slotFrame) {
  const int64_t frame = engine::Time::FrameCount();
  if (slotFrame == frame) return false;
  slotFrame = frame;
  return true;
}

void Load(engine::SceneObject* cell, const std::string& url, engine::Ref<engine::RawImage> icon) {
  ImageHelper::LoadImage(
      cell, url, std::nullopt,
      [icon](std::shared_ptr<engine::Texture2D> texture) {
        if (!icon || !texture || texture->Width() <= 0) return;
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        // The share of the width cut from each side: 400 by 200 gives 0.25, so the window starts
        // at 0.25 and is 0.5 wide.
        const float start = (w - h) / w / 2.0f;
        icon->texture = texture;
        icon->SetEnabled(true);
        icon->uvRect = engine::Rect(start, 0, 1 - 2 * start, 1);
      },
      [] {}, true, false);
}

}  // namespace vta::VideoCellPicture
