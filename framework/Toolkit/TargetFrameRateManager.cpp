#include "framework/Toolkit/TargetFrameRateManager.h"

#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"

namespace vta {

void TargetFrameRateManager::Start() {
  engine::Application::SetTargetFrameRate(kIdleFrameRate);
  engine::DontDestroyOnLoad(&Object());
}

void TargetFrameRateManager::Update() {
  m_CurrentTime += engine::Time::UnscaledDeltaTime();
  if (m_LastTouchTime && m_CurrentTime - *m_LastTouchTime > kTouchHoldSeconds) {
    engine::Application::SetTargetFrameRate(kIdleFrameRate);
    m_LastTouchTime.reset();
    return;
  }
  if (!m_LastTouchTime && engine::Input::TouchCount() > 0) {
    // The touch is timed on the manager's own clock, the one it is compared with, so a manager that starts
    // after the app does still falls back 5 s after the touch.
    m_LastTouchTime = m_CurrentTime;
    engine::Application::SetTargetFrameRate(kTouchFrameRate);
  }
}

}  // namespace vta
