#pragma once
// The camera scene's card scanner. It shows the camera picture, hands every new frame in gray to its
// worker (work on the app's thread pool, one task at a time), and the worker matches each frame against
// the eight character cards and counts votes (CardVotes). When a character has won, the worker hops to
// the main thread and tells the showing screen: the scan-to-unlock view about the character being unlocked, or, with dailyScan set, the
// daily-scan view about any character. A scanner makes at most one such call in its life.
//
// The card pictures are the module's resources "GN_<character>", loaded through the host when the camera
// is ready; the camera frame source (CameraFrameSource) sits on the same object.

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "musicgame/app/Types.h"

namespace engine {
class AspectRatioFitter;
class Camera;
class RawImage;
class Text;
class Texture2D;
class Toggle;
}

namespace Tessant::Gnombles {

class CameraFrameSource;

class CharacterCardScanner : public engine::Component {
 public:
  CharacterCardScanner();
  ~CharacterCardScanner() override;

  // Settings.
  bool dailyScan = false;
  engine::Ref<engine::RawImage> previewImage;
  engine::Ref<engine::AspectRatioFitter> previewFitter;
  engine::Ref<engine::SceneObject> axes, cube, video;
  engine::Ref<engine::Toggle> displayAxesToggle, displayCubeToggle, displayVideoToggle;
  bool displayAxes = false, displayCube = false, displayVideo = false;
  engine::Ref<engine::Camera> ARCamera;
  // The scenes of the two debug handlers (the module's flow opens neither).
  std::string backSceneName = "GnomblesHome";
  std::string showLicenseSceneName = "GnomblesLicense";
  // At most this many frames wait for the worker; a newer frame is not queued while they do.
  static constexpr size_t kMaxQueuedFrames = 30;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The editor's reset of the component.
  void Reset();

  // The camera frame source's events.
  void OnCameraHelperInitialized();
  void OnCameraHelperDisposed();
  void OnCameraHelperErrorOccurred(int errorCode);

  // Screen controls.
  void OnPlayButtonClick();
  void OnPauseButtonClick();
  void OnStopButtonClick();
  void OnChangeCameraButtonClick();
  void OnDisplayAxesToggleValueChanged(bool value);
  void OnDisplayCubeToggleValueChanged(bool value);
  void OnDisplayVideoToggleValueChanged(bool value);
  void OnBackButtonClick();
  void OnShowLicenseButtonClick();

  InstrumentType Instrument() const { return instrument; }
  bool Found() const { return found; }
  // The vote counters in load order (CardVotes::kLoadOrder), as the worker left them.
  std::array<int, 8> Counts() const;
  // Frames the worker has judged.
  int JudgedFrames() const { return m_judged.load(); }
  // The preview picture (null before the camera is ready).
  const std::shared_ptr<engine::Texture2D>& Texture() const { return texture; }
  // True when the character's card picture could be loaded and its matcher trained.
  bool IsTrained(GnombleType gnomble) const;

  // Judges the frame's eight match results on the worker's votes (the worker's own step; tests drive the
  // rule through it while no camera runs). A win off the main thread hops there to be reported, and the
  // result says so: the worker waits for the hop before it judges another frame.
  bool JudgeResults(const std::array<int, 8>& results);

 private:
  struct Worker;
  void Prepare();
  // Hands the queued frames to the thread pool, unless a task or a hop is on its way already.
  void JudgeQueued();
  // Calls the showing view about the character, on the main thread, at most once.
  void ReportFound(GnombleType gnomble);

  CameraFrameSource* m_source = nullptr;
  InstrumentType instrument = InstrumentType::None;
  bool found = false;
  std::shared_ptr<engine::Texture2D> texture;
  std::unique_ptr<Worker> m_worker;
  std::atomic<int> m_judged{0};
  std::array<engine::Connection, 3> m_sourceEvents;
};

// The video shown by the scanner scene's video toggle: plays its file in a loop on its own renderer.
class DisplayVideo : public engine::Component {
 public:
  DisplayVideo();
  ~DisplayVideo() override;
  std::string fileName;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const std::shared_ptr<engine::Texture2D>& Texture() const { return m_texture; }

 private:
  struct Reader;
  std::unique_ptr<Reader> m_reader;
  std::shared_ptr<engine::Texture2D> m_texture;
  double m_time = 0.0;
};

// A debug label for a tracked card.
class TrackableDebugLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> debugText;
  std::string gnombleName;
  void OnImageTracked();
  void OnImageLost();
};

}  // namespace Tessant::Gnombles
