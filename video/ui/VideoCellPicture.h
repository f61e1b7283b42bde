#pragma once
// The pictures of the grid's cells: one download start per frame for each kind of cell, and the picture
// cropped to its centre square.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class RawImage;
class SceneObject;
}  // namespace engine

namespace vta::VideoCellPicture {

// True for the first caller of the frame whose slot it is; `slotFrame` is the kind's shared slot.
bool TakeSlot(int64_t& slotFrame);
// Loads the picture through the image helper into `icon`, cropped to the centre; a failure shows nothing.
void Load(engine::SceneObject* cell, const std::string& url, engine::Ref<engine::RawImage> icon);

}  // namespace vta::VideoCellPicture
