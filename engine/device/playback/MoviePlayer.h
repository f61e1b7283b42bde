#pragma once
// A movie player that renders a video file into a texture. Play (or enabling with AutoStart) opens the
// file or URL and decodes its frames into Texture() as the engine clock advances; the ready notification
// comes in the frame after it opened, the end notification once the last frame has been shown for its
// time (or the video starts again when it loops). A missing, empty or undecodable file raises the error
// notification. Every notification is raised on the main thread, from the player's Update.
//
// Scripted (or the setting "movie.scripted") plays a script instead of decoding, for runs without video
// files: the player is preparing for PrepareSeconds, then reports ready and plays for LengthSeconds of
// engine time, then reports the end (or loops); FailToOpen makes it report an error instead. Tests may
// also drive it by hand with ReportReady / ReportEnd / ReportError.

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {

class Texture2D;
class VideoDecoder;

class MoviePlayer : public Component {
 public:
  enum class State { Idle, Preparing, Playing, Paused, Ended, Error };

  // The video to play (a path or a URL; a relative path is also looked for under StreamingAssets).
  std::string FileName;
  // Play as soon as the component is enabled with a file.
  bool AutoStart = false;
  bool Loop = false;

  // The headless script.
  bool Scripted = false;
  float PrepareSeconds = 0.1f;
  float LengthSeconds = 3.0f;
  bool FailToOpen = false;

  // Raised once the video can be shown, when it has played to its end, and on a failure.
  Signal<> OnReady;
  Signal<> OnEnd;
  Signal<const std::string&> OnError;

  // Drops what was loaded and takes a new file or URL (played by the next Play).
  void Load(const std::string& fileName);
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
  // Seconds of the loaded video (LengthSeconds when scripted); 0 before it opened.
  float Duration() const;
  // Jumps to `fraction` (0..1) of the duration; ignored before the video is ready.
  void SeekFraction(float fraction);
  // The picture: the current frame of a decoded video (null before the first frame).
  std::shared_ptr<Texture2D> Texture() const { return m_texture; }
  // How many different frames have been shown since Play.
  int FramesShown() const { return m_framesShown; }
  int PlayCount() const { return m_playCount; }

  void ReportReady();
  void ReportEnd();
  void ReportError(const std::string& error);

  MoviePlayer();
  ~MoviePlayer() override;

  void OnEnable() override;
  void Update() override;

 private:
  bool IsScripted() const;
  // A relative name that is not there as given is looked for among the shipped files (StreamingAssets).
  std::string ResolvedFileName() const;
  void ShowFrame();
  std::unique_ptr<VideoDecoder> m_decoder;
  std::shared_ptr<Texture2D> m_texture;
  int m_framesShown = 0;
  State m_state = State::Idle;
  bool m_ready = false;
  float m_prepared = 0;
  float m_position = 0;
  int m_playCount = 0;
  std::string m_error;
};

}  // namespace engine
