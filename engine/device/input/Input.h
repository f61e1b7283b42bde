#pragma once
// Device input: touches, the mouse as the primary pointer, keys, typed text, the gyroscope, the
// accelerometer and vibration.
//
// Everything is injected (by tests, the desktop runner or a recorded script) and takes effect at the start
// of the next frame, in the order it was injected. A frame shows at most one press or release per touch,
// mouse button and key: a tap injected all at once is seen as a press in one frame and a release in the
// next, as a device would report it. Touches that ended are reported for one frame, then dropped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;
  Vector2 deltaPosition;
  float deltaTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  Escape,  // also the Android back button
  Return,
  KeypadEnter,
  Space,
  Backspace,
  Delete,
  Tab,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  Menu,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// A key by its name as written above ("Escape", "A", "Alpha1", "F5"); nothing for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

// The gyroscope as the device reports it. Attitude, gravity and rates read as zero / identity while it
// is disabled.
struct Gyroscope {
  bool enabled = false;
  Quaternion attitude;
  Vector3 gravity{0, -1, 0};
  Vector3 rotationRate;
  Vector3 rotationRateUnbiased;
  Vector3 userAcceleration;
  float updateInterval = 1.0f / 60.0f;
};

// The primary pointer of one frame: the first touch while there is one, else the left mouse button.
struct PointerState {
  bool down = false;  // went down this frame
  bool up = false;    // went up (or was cancelled) this frame
  bool held = false;  // is down (also in the frame it went down)
  Vector2 position;
};

class Input {
 public:
  // ---- reading ----
  // Touches drive the one pointer that single-finger controls follow; without a touch, the mouse does.
  static PointerState PrimaryPointer();
  static int TouchCount();
  // Throws std::out_of_range for an index outside [0, TouchCount()).
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static bool TouchSupported() { return true; }
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // The mouse: buttons 0 (left), 1 (right), 2 (middle). Present once a mouse event was injected.
  static bool MousePresent();
  static Vector2 MousePosition();
  static Vector2 MouseScrollDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();
  // Text typed this frame (UTF-8); '\b' for a deleted character and '\n' for return.
  static const std::string& InputString();

  static Gyroscope Gyro();
  static void SetGyroEnabled(bool enabled);
  static bool GyroEnabled();
  // Whether the device has a gyroscope at all (true unless a test or run says otherwise).
  static bool SupportsGyroscope();
  // Acceleration in units of g, device axes (lying flat, screen up: (0, 0, -1)).
  static Vector3 Acceleration();

  // Vibrates the device (counted, for tests).
  static void Vibrate();
  static int VibrationCount();

  // ---- injecting ----
  static void BeginTouch(int fingerId, Vector2 position);
  static void MoveTouch(int fingerId, Vector2 position);
  static void EndTouch(int fingerId);
  static void CancelTouch(int fingerId);

  static void SetMousePosition(Vector2 position);
  static void PressMouseButton(int button);
  static void ReleaseMouseButton(int button);
  static void ScrollMouse(Vector2 delta);

  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static void TypeText(const std::string& utf8);

  static void SetGyroscopeSupported(bool supported);
  static void SetGyroAttitude(const Quaternion& attitude);
  static void SetGyroGravity(Vector3 gravity);
  static void SetGyroRotationRate(Vector3 rate);
  static void SetGyroUserAcceleration(Vector3 acceleration);
  static void SetAcceleration(Vector3 acceleration);

  // Applies the injected events for the current frame. The engine does it in its input phase; calling it
  // again in the same frame does nothing.
  static void Update();
  // Drops every touch, press, pending event and sensor value.
  static void Reset();
};

}  // namespace engine
