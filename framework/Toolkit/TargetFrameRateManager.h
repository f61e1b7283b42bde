#pragma once
// Keeps the app at 30 frames per second while nobody touches the screen: a touch raises the rate to 60, and
// 5 seconds after that touch it falls back to 30 (even while the finger stays down; the next frame with a
// touch raises it again). Survives scene loads.

#include <optional>

#include "engine/core/SceneObject.h"

namespace vta {

class TargetFrameRateManager : public engine::Component {
 public:
  static constexpr int kIdleFrameRate = 30;
  static constexpr int kTouchFrameRate = 60;
  static constexpr float kTouchHoldSeconds = 5.0f;

  void Start() override;
  void Update() override;

  std::optional<float> LastTouchTime() const { return m_LastTouchTime; }
  float CurrentTime() const { return m_CurrentTime; }

 private:
  std::optional<float> m_LastTouchTime;
  float m_CurrentTime = 0.0f;  // seconds since the manager started
};

}  // namespace vta
