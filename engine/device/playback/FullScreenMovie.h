#pragma once
// The platform's full-screen movie player: a video file or URL played over everything else, on black,
// scaled to fit with its aspect kept, with its controls (a tap on the picture pauses and resumes it, the
// "Close" button ends it). When the video has played to its end, cannot be played or is closed, the player
// goes and `onFinished` runs, so the screen under it carries on where it was.
//
//   engine::FullScreenMovie::Play(url, [] { /* back to the page */ });
//
// One plays at a time: a second Play closes the first (its onFinished runs) before it starts. The back key
// closes the video as its "Close" button does. An app dresses the controls in its own look and language
// with SetControlsLook, once, before the first Play.

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

class AspectRatioFitter;
class Button;
class MoviePlayer;
class RawImage;

class FullScreenMovie : public Component {
 public:
  // Shows the player and starts the video; the player's root object is named "FullScreenMovie".
  static FullScreenMovie* Play(const std::string& url, std::function<void()> onFinished = {});
  // The player shown now, or null.
  static FullScreenMovie* Current();
  // Called on every player as it is shown, after its controls are made (none: the plain controls).
  static void SetControlsLook(std::function<void(FullScreenMovie&)> look);

  // Ends the video as the close button does.
  void Close();
  void TogglePause();
  MoviePlayer* Player() const { return m_player; }
  Button* CloseButton() const { return m_close; }
  Button* Picture() const { return m_pictureButton; }

  void Update() override;
  void OnDestroy() override;

 private:
  void Finish();

  MoviePlayer* m_player = nullptr;
  RawImage* m_picture = nullptr;
  AspectRatioFitter* m_fitter = nullptr;
  Button* m_pictureButton = nullptr;
  Button* m_close = nullptr;
  std::function<void()> m_onFinished;
  bool m_finished = false;
};

}  // namespace engine
