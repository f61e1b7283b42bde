/*
 * Implements the system clock and the swapping of a Platform's parts. Each part is non-null from
 * construction on, since the setters replace a null argument with the null version, and the
 * getters dereference without a check.
 */
#include "engine/core/Platform.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

long long SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SystemTimeSource::SystemTimeSource() : m_startMicros(SteadyMicros()) {}

// Whole microseconds since construction, turned into seconds: 2500000 gives 2.5.
double SystemTimeSource::Now() { return static_cast<double>(SteadyMicros() - m_startMicros) / 1e6; }

void SystemTimeSource::WaitUntil(double time) {
  const double wait = time - Now();
  // A time already reached returns at once; at 2.0, waiting until 2.5 sleeps 500000 microseconds.
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(wait * 1e6)));
}

Platform::Platform()
    : m_clock(std::make_unique<NullTimeSource>()),
      m_input(std::make_unique<NullInputSource>()),
      m_window(std::make_unique<NullWindow>()),
      m_audio(std::make_unique<NullAudioDevice>()) {}

Platform::~Platform() = default;

void Platform::SetTimeSource(std::unique_ptr<TimeSource> clock) {
  // The old part is destroyed here, so a reference taken earlier from GetTimeSource must not be
  // used afterwards. The other setters work the same way.
  m_clock = clock ? std::move(clock) : std::make_unique<NullTimeSource>();
}

void Platform::SetInputSource(std::unique_ptr<InputSource> input) {
  m_input = input ? std::move(input) : std::make_unique<NullInputSource>();
}

void Platform::SetWindow(std::unique_ptr<Window> window) {
  m_window = window ? std::move(window) : std::make_unique<NullWindow>();
}

void Platform::SetAudioDevice(std::unique_ptr<AudioDevice> audio) {
  m_audio = audio ? std::move(audio) : std::make_unique<NullAudioDevice>();
}

}  // namespace engine
