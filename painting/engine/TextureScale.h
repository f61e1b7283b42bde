#pragma once
// Scales a texture in place, nearest-pixel or bilinear (fixed-point weights: the float rules' bytes give or
// take one), the output's rows in chunks shared by the calling thread and helpers from the shared pool (by
// default one more thread per 131,072 output pixels, at most one per processor); the calling thread never
// waits for a helper that is late. Everything, the completion included, has happened when the call returns.
// One scale runs at a time.

#include <functional>

namespace engine {
class Texture2D;
}

namespace VTPaintEngine {

class TextureScale {
 public:
  using Completion = std::function<void(engine::Texture2D&)>;

  // `threads` 0 takes the default; 1 is the calling thread alone. Sizes below 1 are refused with
  // std::invalid_argument.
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
