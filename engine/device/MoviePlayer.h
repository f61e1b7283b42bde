#pragma once
// A movie player that renders a video file into a texture. Headless, it plays a script instead of
// decoding: after Play (or on enabling with AutoStart) it is preparing for PrepareSeconds, then reports
// ready and plays for LengthSeconds of engine time, then reports the end (or loops). A player with
// FailToOpen set, or with an empty file, reports an error instead of getting ready. Tests may also drive it
// by hand with ReportReady / ReportEnd / ReportError.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {

class MoviePlayer : public Component {
 public:
  enum class State { Idle, Preparing, Playing, Paused, Ended, Error };

  // The video to play (a path or a URL).
  std::string FileName;
  // Play as soon as the component is enabled with a file.
  bool AutoStart = false;
  bool Loop = false;

  // The headless script.
  float PrepareSeconds = 0.1f;
  float LengthSeconds = 3.0f;
  bool FailToOpen = false;

  // Raised once the video can be shown, when it has played to its end, and on a failure.
  Signal<> OnReady;
  Signal<> OnEnd;
  Signal<const std::string&> OnError;

  void Play();
  void Pause();
  void Stop();
  // Stops and drops the loaded video; the file name stays.
  void Unload();

  State CurrentState() const { return m_state; }
  bool IsPlaying() const { return m_state == State::Playing; }
  bool IsReady() const { return m_ready; }
  bool IsError() const { return m_state == State::Error; }
  const std::string& LastError() const { return m_error; }
  // Seconds played.
  float Position() const { return m_position; }
  int PlayCount() const { return m_playCount; }

  void ReportReady();
  void ReportEnd();
  void ReportError(const std::string& error);

  void OnEnable() override;
  void Update() override;

 private:
  State m_state = State::Idle;
  bool m_ready = false;
  float m_prepared = 0;
  float m_position = 0;
  int m_playCount = 0;
  std::string m_error;
};

}  // namespace engine
