#pragma once
// The assets the paint scenes reference, made in code: a soft round brush and a paper sheet.

#include <memory>

namespace engine {
class Texture2D;
}

namespace VTPaintEngine {

// A white disc of the given size whose alpha falls off over its outer pixels.
std::shared_ptr<engine::Texture2D> MakeRoundBrush(int size);
// A warm white paper with a faint grain.
std::shared_ptr<engine::Texture2D> MakePaper(int width, int height);

}  // namespace VTPaintEngine
