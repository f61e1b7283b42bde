#pragma once
// Ease curves: functions from the elapsed fraction of a tween (0 to 1) to the fraction of the change applied.
// The standard set: sine, quad, cubic, quart, quint, expo, circ, elastic, back and bounce, each in, out and
// in-out, plus linear. Back uses an overshoot (default 1.70158); elastic an amplitude (default 1) and a
// period (0 chooses 0.3, or 0.45 for in-out).

#include <functional>
#include <string_view>

namespace engine {

enum class Ease {
  Unset,  // the default ease of the tween library
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is limited to 0..1. `overshootOrAmplitude` serves Back (overshoot) and Elastic (amplitude; values
// below 1 count as 1); `period` serves Elastic only. Unset evaluates as OutQuad.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

// The ease's name as written in the enum ("InOutBack"), for logs and tables.
std::string_view EaseName(Ease ease);

}  // namespace engine
