#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each with its time, blended (or stepped)
// between neighbouring keys. A new gradient is opaque white throughout. Read and written as the record
// {"colorKeys": [{"color": {...}, "time": t}], "alphaKeys": [{"alpha": a, "time": t}], "mode": 0}.

#include <vector>

#include "engine/io/Json.h"
#include "engine/math/Math.h"

namespace engine {

struct GradientColorKey {
  Color color = Color::White();
  float time = 0;
  template <class V> void Fields(V& v) { v("color", color); v("time", time); }
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  template <class V> void Fields(V& v) { v("alpha", alpha); v("time", time); }
};

enum class GradientMode { Blend = 0, Fixed = 1 };

struct Gradient {
  std::vector<GradientColorKey> colorKeys{{Color::White(), 0}, {Color::White(), 1}};
  std::vector<GradientAlphaKey> alphaKeys{{1, 0}, {1, 1}};
  GradientMode mode = GradientMode::Blend;

  // The colour at `time` (clamped to 0..1); without keys, opaque white.
  Color Evaluate(float time) const;

  template <class V> void Fields(V& v) { v("colorKeys", colorKeys); v("alphaKeys", alphaKeys); v("mode", mode); }
};

}  // namespace engine
