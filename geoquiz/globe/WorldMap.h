#pragma once
// The globe's picture: a coarse map of the world's land and seas drawn in code, in the layout of the
// globe's sphere (longitude 0 at the left edge growing eastwards, latitude -90 at the bottom row), so a
// place's geographic position on the globe falls on its land.

#include <memory>

namespace engine {
class Texture2D;
}

namespace vta::Planet {

// The map, `width` x `height` pixels (shared once made at that size).
std::shared_ptr<engine::Texture2D> WorldMapTexture(int width = 512, int height = 256);

// Whether the coarse map holds land at a geographic position (degrees).
bool IsLandOnWorldMap(float latitude, float longitude);

}  // namespace vta::Planet
