/*
 * Counts down without ticking: CheckTime derives the seconds left from the current real time, the
 * start stamp and the paused time that Run adds up on resuming.
 */
#include "devtools/toolkit/Timer.h"

#include "engine/core/Time.h"

namespace Lorvane {

float Timer::Now() { return engine::Time::RealtimeSinceStartup(); }

void Timer::Run() {
  if (_status == STATUS::STOPPED) {
    _startTime = Now();
    _pauseDelta = 0;
  } else if (_status == STATUS::PAUSED) {
    _pauseDelta += Now() - _pauseStartTime;
  }
  _status = STATUS::RUNNING;
}

void Timer::Pause() {
  _pauseStartTime = Now();
  _status = STATUS::PAUSED;
}

void Timer::Stop() {
  _startTime = 0;
  _pauseDelta = 0;
  _status = STATUS::STOPPED;
}

void Timer::Restart() {
  Stop();
  Run();
}

float Timer::CheckTime() const {
  switch (_status) {
    case STATUS::STOPPED:
      return timeout;
    case STATUS::RUNNING:
      return timeout - (Now() - _startTime - _pauseDelta);
    case STATUS::PAUSED:
      // Started at 10 and paused at 15 with a timeout of 45, this stays at 40.
      return timeout - (_pauseStartTime - _startTime - _pauseDelta);
  }
  return timeout;
}

}  // namespace Lorvane
