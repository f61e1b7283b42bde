#pragma once
// A pausable count-down on real time since start-up.

namespace Lorvane {

class Timer {
 public:
  enum class STATUS { STOPPED = 0, RUNNING = 1, PAUSED = 2 };

  float timeout = 45.0f;

  // From STOPPED starts afresh; from PAUSED resumes (the pause does not count).
  void Run();
  void Stop();
  void Pause();
  void Restart();
  // Seconds left: `timeout` while stopped, frozen while paused; below 0 once the time-out passed.
  float CheckTime() const;
  STATUS Status() const { return _status; }

 private:
  static float Now();
  float _startTime = 0;
  float _pauseStartTime = 0;
  float _pauseDelta = 0;
  STATUS _status = STATUS::STOPPED;
};

}  // namespace Lorvane
