#pragma once
// Scales a texture in place, nearest-pixel or bilinear, in parallel row bands: one band per processor (at
// most one per output row, and by default none under 65,536 output pixels), the last band on the calling thread, which waits for the others. Everything,
// the completion included, has happened when the call returns. One scale runs at a time.

#include <functional>

namespace engine {
class Texture2D;
}

namespace VTPaintEngine {

class TextureScale {
 public:
  using Completion = std::function<void(engine::Texture2D&)>;

  // `threads` 0 takes the processor count. Sizes below 1 are refused with std::invalid_argument.
  static void ThreadedScale(engine::Texture2D& tex, int newWidth, int newHeight, bool useBilinear,
                            const Completion& onComplete, int threads = 0);
  static void Bilinear(engine::Texture2D& tex, int newWidth, int newHeight, const Completion& onComplete = {}) {
    ThreadedScale(tex, newWidth, newHeight, true, onComplete);
  }
  static void Point(engine::Texture2D& tex, int newWidth, int newHeight, const Completion& onComplete = {}) {
    ThreadedScale(tex, newWidth, newHeight, false, onComplete);
  }
};

}  // namespace VTPaintEngine
