#pragma once
// The machine under the engine, in four replaceable parts: the time source (a monotonic clock), where
// input comes from, the window frames are shown in, and the device sound goes to. The engine owns one
// Platform; every part starts as its null version, so a test or a headless run needs no display, no sound
// card and no wall clock. A runner swaps in the parts it has (a system clock for real-time pacing, a
// replayed input script, a desktop window, a sound device) before the first frame; the rest stay null.
//
// How the engine uses the parts: at the start of every Tick, before input is applied, it calls
// InputSource::Poll; with `Engine::Options::virtualClock` off it reads its real time from TimeSource::Now.
// Nothing in the engine waits on the time source: pacing is the runner's (TimeSource::WaitUntil). Drawing
// and showing frames is the render device's (engine/render/RenderDevice.h), which has its own null
// version; a window hands the device its surface and answers here for its size and its close button.

#include <memory>
#include <span>

namespace engine {

// Seconds from an arbitrary start; never goes back.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual double Now() = 0;
  // Returns once Now() has reached `time` (at once when it already has).
  virtual void WaitUntil(double time) = 0;
};

// A source of the user's actions (window events, a replayed script). Poll hands everything that happened
// since the last call to engine::Input through its injecting calls (BeginTouch, PressKey, TypeText, ...).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll() = 0;
};

// The window frames are shown in.
class Window {
 public:
  virtual ~Window() = default;
  // False when the run is headless.
  virtual bool IsOpen() const = 0;
  // The drawable size in pixels (0 x 0 when headless).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // True once the user asked to close the window.
  virtual bool CloseRequested() const = 0;
};

// Where mixed sound goes: interleaved float samples in -1..1.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;
  virtual void Queue(std::span<const float> samples) = 0;
};

// The null time source: time moves only when someone waits, and waiting jumps there at once, so paced and
// unpaced runs alike take no wall time.
class NullTimeSource final : public TimeSource {
 public:
  double Now() override { return m_now; }
  void WaitUntil(double time) override {
    if (time > m_now) m_now = time;
  }

 private:
  double m_now = 0;
};

// The system's monotonic clock, from when it was made; WaitUntil sleeps.
class SystemTimeSource final : public TimeSource {
 public:
  SystemTimeSource();
  double Now() override;
  void WaitUntil(double time) override;

 private:
  long long m_startMicros;
};

// No input arrives but what tests and scripts inject straight into engine::Input.
class NullInputSource final : public InputSource {
 public:
  void Poll() override {}
};

// No window: the run is headless and nothing asks to close.
class NullWindow final : public Window {
 public:
  bool IsOpen() const override { return false; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  bool CloseRequested() const override { return false; }
};

// A 48 kHz stereo device that drops what it is given.
class NullAudioDevice final : public AudioDevice {
 public:
  int SampleRate() const override { return 48000; }
  int Channels() const override { return 2; }
  void Queue(std::span<const float>) override {}
};

class Platform {
 public:
  // Every part null.
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  TimeSource& GetTimeSource() { return *m_clock; }
  InputSource& GetInputSource() { return *m_input; }
  Window& GetWindow() { return *m_window; }
  AudioDevice& GetAudioDevice() { return *m_audio; }

  // Replaces one part; a null pointer puts its null version back.
  void SetTimeSource(std::unique_ptr<TimeSource> clock);
  void SetInputSource(std::unique_ptr<InputSource> input);
  void SetWindow(std::unique_ptr<Window> window);
  void SetAudioDevice(std::unique_ptr<AudioDevice> audio);

 private:
  std::unique_ptr<TimeSource> m_clock;
  std::unique_ptr<InputSource> m_input;
  std::unique_ptr<Window> m_window;
  std::unique_ptr<AudioDevice> m_audio;
};

}  // namespace engine
