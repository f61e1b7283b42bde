/*
 * Matches camera frames against eight character cards on a pool task and tells the current view
 * which card was recognised. Start opens the frame source, whose onInitialized fits the display to
 * the frame and trains the detectors; from then on Update queues gray copies of new frames and
 * JudgeQueued starts a task that votes on them. A win found by the task is posted to the main
 * thread, and judging pauses until it has been handled there. OnDestroy waits for a running task.
 * A looping video and a debug label are separate small components at the end.
 */
#include "musicgame/scan/CharacterCardScanner.h"
#include "studiokit/app/ModuleLog.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Texture2D.h"
#include "engine/media/plugin/VideoDecoder.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/scan/CameraFrameSource.h"
#include "musicgame/scan/CardScanViews.h"
#include "musicgame/scan/CardVotes.h"
#include "musicgame/scan/MatTexture.h"
#include "musicgame/scan/PatternDetector.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::Gnombles {

// What the main thread and the pool task share. queueMutex guards the queue and the run flags,
// votesMutex the counters; no code here holds both at once, so there is no lock order to keep.
struct CharacterCardScanner::Worker {
  // Frames waiting, oldest first; written by the main thread, read by the worker.
  std::mutex queueMutex;
  std::deque<cv::Mat> matqueue;
  // Set by OnDestroy and not cleared again: after it no task starts and a running one takes no
  // further frame.
  bool stop = false;
  // A pool task is judging the queue (one at a time: the detectors are not shared); `idle` tells when
  // it is over.
  bool running = false;
  std::condition_variable idle;
  // A win is on its way to the main thread; judging resumes once it has been reported there.
  bool hopping = false;

  // One trained detector per character, in load order; trained on the main thread before the first
  // frame is queued, then the worker's alone.
  std::array<std::unique_ptr<PatternDetector>, CardVotes::kCharacters> detectors;
  // Stays false for a character whose card is missing or yields no descriptors.
  std::array<bool, CardVotes::kCharacters> trained{};
  bool prepared = false;
  Pattern pattern;
  PatternTrackingInfo patternTrackingInfo;
  std::vector<int> matches;

  mutable std::mutex votesMutex;
  CardVotes votes;

  cv::Mat grayMat;
  cv::Mat camMatrix;
  cv::Mat distCoeffs;

  // Cleared when the scanner goes, so that a hop posted before never touches it.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

CharacterCardScanner::CharacterCardScanner() = default;
CharacterCardScanner::~CharacterCardScanner() = default;

void CharacterCardScanner::Reset() {
  // ReportFound is silent while this is set, so clearing it lets the scanner report again.
  found = false;
  if (m_worker) {
    std::lock_guard lock(m_worker->votesMutex);
    m_worker->votes.Reset();
  }
}

void CharacterCardScanner::Start() {
  m_worker = std::make_unique<Worker>();
  found = false;
  instrument = InstrumentType::None;
  // The daily scan accepts any character, so only the unlock scan looks up whose card is wanted.
  if (!dailyScan) {
    if (ApplicationController* controller = ApplicationController::Instance())
      if (InstrumentData* data = controller->GetCurrentInstrumentData()) instrument = data->type;
  }
  m_source = GetComponent<CameraFrameSource>();
  if (m_source) {
    // The signals are connected before Initialize, which raises onErrorOccurred from within the
    // call when there is no camera.
    m_sourceEvents[0] = m_source->onInitialized.ConnectScoped([this] { OnCameraHelperInitialized(); });
    m_sourceEvents[1] = m_source->onDisposed.ConnectScoped([this] { OnCameraHelperDisposed(); });
    m_sourceEvents[2] = m_source->onErrorOccurred.ConnectScoped([this](int code) { OnCameraHelperErrorOccurred(code); });
    m_source->avoidAndroidFrontCameraLowLightIssue = true;
    m_source->Initialize();
  } else {
    engine::Log::Error("[CharacterCardScanner] No camera frame source on the scanner's object");
  }
}

// Starts a task for the waiting frames, unless one is running or a win still awaits its report.
// The test and the setting of running share one lock, so two calls cannot both start a task.
void CharacterCardScanner::JudgeQueued() {
  Worker* worker = m_worker.get();
  {
    std::lock_guard lock(worker->queueMutex);
    if (worker->stop || worker->running || worker->hopping || worker->matqueue.empty()) return;
    worker->running = true;
  }
  // Pool work, like the app's other background work: whoever waits for the pool waits for the verdict.
  engine::ThreadPool::Shared().Enqueue([this, worker] {
    for (;;) {
      cv::Mat frame;
      {
        std::lock_guard lock(worker->queueMutex);
        // running is cleared under the same lock that found the queue empty. A frame queued before
        // that is still taken by this task; for one queued later, JudgeQueued finds running false
        // and starts a new task.
        if (worker->stop || worker->matqueue.empty()) {
          worker->running = false;
          // Notified with the lock still held, so the wait in OnDestroy cannot return before this
          // call is over.
          worker->idle.notify_all();
          return;
        }
        // The frame is moved out so that matching runs without the lock and the main thread can go
        // on queueing.
        frame = std::move(worker->matqueue.front());
        worker->matqueue.pop_front();
      }
      const cv::Mat gray = PatternDetector::GetGray(frame);
      std::vector<cv::KeyPoint> keypoints;
      cv::Mat descriptors;
      // The eight detectors are built with the same arguments, so the features are extracted once
      // and matched against each trained card.
      if (!worker->detectors[0]->ExtractFeatures(gray, keypoints, descriptors)) worker->matches.clear();
      std::array<int, CardVotes::kCharacters> results{};
      for (int i = 0; i < CardVotes::kCharacters; ++i)
        results[i] = worker->detectors[i]->FastFindPattern(keypoints, descriptors, worker->patternTrackingInfo);
      worker->matches.assign(results.begin(), results.end());
      const bool hopped = JudgeResults(results);
      ++m_judged;
      // The task ends here even if frames are still waiting; the posted report or a later Update
      // starts the next one.
      if (hopped) {
        std::lock_guard lock(worker->queueMutex);
        worker->running = false;
        worker->idle.notify_all();
        return;
      }
    }
  });
}

std::array<int, 8> CharacterCardScanner::Counts() const {
  if (!m_worker) return {};
  std::lock_guard lock(m_worker->votesMutex);
  return m_worker->votes.Counts();
}

bool CharacterCardScanner::IsTrained(GnombleType gnomble) const {
  const int index = CardVotes::IndexOf(gnomble);
  return m_worker && index >= 0 && m_worker->trained[index];
}

// Adds one frame's results to the votes and passes a win on. True means the report is on its way
// to the main thread and the caller must stop judging; false covers no win, a rejected win and a
// report made on the spot.
bool CharacterCardScanner::JudgeResults(const std::array<int, 8>& results) {
  Worker* worker = m_worker.get();
  if (!worker) return false;
  int wanted = CardVotes::kAnyCharacter;
  if (!dailyScan) wanted = CardVotes::IndexOf(Utils::FromInstrumentToGnomble(instrument));
  CardVotes::Verdict verdict;
  {
    std::lock_guard lock(worker->votesMutex);
    verdict = worker->votes.Judge(results, wanted);
  }
  if (verdict.outcome != CardVotes::Outcome::Report) return false;
  const GnombleType winner = CardVotes::kLoadOrder[verdict.winner];
  // The call, then (daily scan) the counters after it; the next frame is judged only after both.
  auto report = [this, worker, verdict, winner] {
    ReportFound(winner);
    if (dailyScan) {
      std::lock_guard lock(worker->votesMutex);
      worker->votes.AfterDailyReport(verdict.winner);
    }
  };
  // Already on the main thread: there is nothing to post, and judging need not pause.
  if (engine::MainThread::IsMainThread()) {
    report();
    return false;
  }
  {
    std::lock_guard lock(worker->queueMutex);
    // Set before posting, because the posted call clears it and may run at once. Set afterwards,
    // it could stay true and no further frame would be judged.
    worker->hopping = true;
  }
  // The hop to the main thread: the scanner may be gone by the time it runs.
  std::shared_ptr<std::atomic<bool>> alive = worker->alive;
  // The flag is held by its own shared pointer, because the worker may already be freed when this
  // runs and must not be touched to find out.
  engine::MainThreadQueue::Post([this, worker, alive, report] {
    if (!*alive) return;
    report();
    {
      std::lock_guard lock(worker->queueMutex);
      worker->hopping = false;
    }
    // Comes after hopping is cleared and the lock is released: JudgeQueued takes that lock itself
    // and starts nothing while hopping is set.
    JudgeQueued();
  });
  return true;
}

// Calls the view for a recognised card, at most once until found is cleared. A win that arrives
// while another screen shows, or while the view does not look for cards, is dropped without
// setting found, so a later win can still be reported.
void CharacterCardScanner::ReportFound(GnombleType gnomble) {
  if (found) return;
  ApplicationController* controller = ApplicationController::Instance();
  StudioKit::UIView* view = controller ? controller->CurrentView() : nullptr;
  if (dailyScan) {
    if (auto* daily = dynamic_cast<DailyCardScanView*>(view); daily && daily->LooksForCards()) {
      // Set before the call, so a Reset made from within the view's callback is not overwritten.
      found = true;
      daily->Found(gnomble);
    }
  } else if (auto* scan = dynamic_cast<CardScanView*>(view); scan && scan->LooksForCards()) {
    found = true;
    scan->Found(gnomble);
  }
}

// Runs whenever a camera has delivered its first picture, also after a change of camera, and fits
// the texture, the object's scale and both cameras to the frame size.
void CharacterCardScanner::OnCameraHelperInitialized() {
  if (!m_source || !m_worker) return;
  const cv::Mat frame = m_source->GetMat();
  if (frame.empty()) return;
  const int w = frame.cols, h = frame.rows;
  texture = std::make_shared<engine::Texture2D>(w, h);
  if (previewImage) previewImage->texture = texture;
  if (previewFitter) previewFitter->SetAspectRatio(static_cast<float>(w) / static_cast<float>(h));
  GetTransform().SetLocalScale({static_cast<float>(w), static_cast<float>(h), 1.0f});
  {
    std::lock_guard lock(m_worker->queueMutex);
    m_worker->grayMat = cv::Mat(h, w, CV_8UC1);
  }

  // The main camera shows the whole picture.
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  const float widthScale = screenWidth / static_cast<float>(w);
  const float heightScale = screenHeight / static_cast<float>(h);
  if (engine::Camera* main = engine::Camera::Main()) {
    // The orthographic size is half the visible height. On a 1080 by 1920 screen a 640 by 480
    // frame scales by 1.69 across and 4 down, so the width is the tighter fit: the visible height
    // is 640 * 1920 / 1080 = 1137.8 and the size 568.9.
    main->orthographicSize = widthScale < heightScale ? (static_cast<float>(w) * screenHeight / screenWidth) / 2.0f
                                                      : static_cast<float>(h) / 2.0f;
  }

  // A pin-hole model of the frame, and the display camera's field of view from it.
  const double focal = static_cast<int>(std::max(w, h));
  const double cx = w / 2.0, cy = h / 2.0;
  m_worker->camMatrix = (cv::Mat_<double>(3, 3) << focal, 0, cx, 0, focal, cy, 0, 0, 1);
  m_worker->distCoeffs = cv::Mat::zeros(4, 1, CV_64F);
  double fovx = 0, fovy = 0, focalLength = 0, aspectRatio = 0;
  cv::Point2d principalPoint;
  // The aperture sizes are passed as 0 because only the two angles are used, and these follow from
  // the focal length and frame size in pixels. A 640 by 480 frame has a focal length of 640, which
  // gives about 53.1 degrees across and 41.1 down.
  cv::calibrationMatrixValues(m_worker->camMatrix, cv::Size(w, h), 0.0, 0.0, fovx, fovy, focalLength, principalPoint,
                              aspectRatio);
  // A principal point off centre widens one side of the view: scale the angle to the centred one.
  const double fovXScale =
      (2.0 * std::atan(w / (2.0 * focal))) / (std::atan2(cx, focal) + std::atan2(w - cx, focal));
  // With cx and cy at the middle of the frame, as set above, both factors come out as 1.
  const double fovYScale =
      (2.0 * std::atan(h / (2.0 * focal))) / (std::atan2(cy, focal) + std::atan2(h - cy, focal));
  if (ARCamera) {
    // Follows the same tighter side as the orthographic size: in the example above, 53.1 degrees
    // times 1920 / 1080 gives about 94.5.
    ARCamera->fieldOfView = widthScale < heightScale
                                ? static_cast<float>(fovx * fovXScale * screenHeight / screenWidth)
                                : static_cast<float>(fovy * fovYScale);
  }

  // Takes effect from the next GetMat; of the frame read above only the size was used.
  if (m_source->IsFrontFacing()) m_source->flipHorizontal = true;
  Prepare();
}

// Asks the host for each character's card, passes it through a PNG file and trains that
// character's detector on what is read back. A card that fails is skipped and the others go on.
void CharacterCardScanner::Prepare() {
  Worker* worker = m_worker.get();
  // The detectors are the worker's once frames flow: they are made once, whatever the camera does later.
  if (worker->prepared) return;
  // Set before the loop, so a card that fails now is not tried again when the camera restarts.
  worker->prepared = true;
  auto& host = VTExternal::VTExternalInterface::Instance();
  const std::string savePath = host.GetAppContext ? host.GetAppContext().ContentSavePath : std::string();
  for (int i = 0; i < CardVotes::kCharacters; ++i) {
    const std::string name = ToString(CardVotes::kLoadOrder[i]);
    // Made before the picture is looked for, because the task calls all eight detectors without a
    // null check; a missing card must not leave an empty pointer here.
    worker->detectors[i] = std::make_unique<PatternDetector>(nullptr, nullptr, nullptr, true);
    std::shared_ptr<engine::Texture2D> card;
    if (host.LoadResource) card = VTExternal::HostObjectAs<engine::Texture2D>(host.LoadResource("GN_" + name));
    if (!card) {
      // Without its picture a character's matcher stays untrained and never matches.
      engine::Log::Warning("[CharacterCardScanner] No card picture for " + name);
      continue;
    }
    // The picture goes through one scratch file in the module's folder, as an upright RGB image.
    cv::Mat rgb;
    cv::cvtColor(TextureToMat(*card), rgb, cv::COLOR_RGBA2RGB);
    // The cards share this one file whatever its name says, so each has to be read back before the
    // next is written.
    const std::string file = savePath + "/GN_LUMIVA.png";
    cv::Mat picture;
    try {
      cv::Mat rgba;
      cv::cvtColor(rgb, rgba, cv::COLOR_RGB2RGBA);
      const std::vector<uint8_t> png =
          engine::ImageCodec::EncodePng(rgba.data, rgba.cols, rgba.rows, engine::ImageCodec::RowOrder::TopDown);
      engine::Files::WriteBytes(file, png);
      const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(file);
      if (bytes) {
        const engine::ImageCodec::Image image = engine::ImageCodec::DecodePng(*bytes);
        // This matrix only borrows the decoded pixels, hence the const_cast; cvtColor copies them
        // into picture while image is still alive.
        cv::Mat decoded(image.height, image.width, CV_8UC4, const_cast<uint8_t*>(image.rgba.data()));
        cv::cvtColor(decoded, picture, cv::COLOR_RGBA2RGB);
      }
    } catch (const std::exception& e) {
      engine::Log::Warning("[CharacterCardScanner] Card picture of " + name + " not stored: " + e.what());
    }
    // Still empty when the file could not be read back or a step before that threw.
    if (picture.empty()) continue;
    // The eight cards share these two members, so each starts from fresh ones and the test of the
    // descriptors below sees nothing of the card before.
    worker->pattern = Pattern();
    worker->patternTrackingInfo = PatternTrackingInfo();
    worker->detectors[i]->buildPatternFromImage(picture, worker->pattern);
    worker->detectors[i]->train(worker->pattern);
    worker->trained[i] = !worker->pattern.descriptors.empty();
  }
}

void CharacterCardScanner::Update() {
  // Nothing is queued before Prepare has made the detectors that the task relies on.
  if (!m_source || !m_worker || !m_worker->prepared) return;
  if (!m_source->IsPlaying() || !m_source->DidUpdateThisFrame()) return;
  const cv::Mat rgba = m_source->GetMat();
  if (rgba.empty()) return;
  {
    std::lock_guard lock(m_worker->queueMutex);
    // With kMaxQueuedFrames already waiting, the new frame is left out of the judging but still
    // shown below, so the delay between picture and verdict stays bounded.
    cv::cvtColor(rgba, m_worker->grayMat, cv::COLOR_RGBA2GRAY);
    // Each queued frame is a copy that the main thread no longer writes.
    if (m_worker->matqueue.size() < kMaxQueuedFrames) m_worker->matqueue.push_back(m_worker->grayMat.clone());
  }
  // Called after the block above has released queueMutex, which JudgeQueued locks itself; one
  // thread cannot lock a std::mutex twice.
  JudgeQueued();
  if (texture) MatToTexture(rgba, *texture);
}

void CharacterCardScanner::OnDestroy() {
  if (m_worker) {
    *m_worker->alive = false;
    // The task running finishes the frame in hand and stops; nothing of it runs after this.
    std::unique_lock lock(m_worker->queueMutex);
    m_worker->stop = true;
    // The wait gives up the lock while it sleeps, so the task can take it, see stop and clear
    // running. The task holds plain pointers to the scanner and the worker, so both have to
    // outlive it.
    m_worker->idle.wait(lock, [this] { return !m_worker->running; });
  }
  // Disconnected before Dispose, so its onDisposed no longer reaches this object.
  for (engine::Connection& c : m_sourceEvents) c = engine::Connection();
  if (m_source) m_source->Dispose();
  if (m_worker) m_worker->pattern.frame.release();
}

void CharacterCardScanner::OnCameraHelperDisposed() {
  if (!m_worker) return;
  std::lock_guard lock(m_worker->queueMutex);
  // Frames already queued are clones with pixels of their own, so they can still be judged.
  m_worker->grayMat.release();
}

void CharacterCardScanner::OnCameraHelperErrorOccurred(int errorCode) {
  StudioKit::ModuleLog::Info("OnWebCamTextureToMatHelperErrorOccurred " + std::to_string(errorCode));
}

void CharacterCardScanner::OnPlayButtonClick() {
  if (m_source) m_source->Play();
}

void CharacterCardScanner::OnPauseButtonClick() {
  if (m_source) m_source->Pause();
}

void CharacterCardScanner::OnStopButtonClick() {
  if (m_source) m_source->Stop();
}

void CharacterCardScanner::OnChangeCameraButtonClick() {
  if (!m_source) return;
  // Goes by the camera really opened, not by the last request. On a device with only a back camera
  // the request therefore stays at front, and Initialize falls back to the back camera each time.
  m_source->requestedIsFrontFacing = !m_source->IsFrontFacing();
  m_source->Initialize();
}

void CharacterCardScanner::OnDisplayAxesToggleValueChanged(bool value) {
  displayAxes = value;
  if (axes) axes->SetActive(value);
}

void CharacterCardScanner::OnDisplayCubeToggleValueChanged(bool value) {
  displayCube = value;
  if (cube) cube->SetActive(value);
}

void CharacterCardScanner::OnDisplayVideoToggleValueChanged(bool value) {
  displayVideo = value;
  if (video) video->SetActive(value);
}

void CharacterCardScanner::OnBackButtonClick() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.OpenScene) host.OpenScene(backSceneName, nullptr, false);
}

void CharacterCardScanner::OnShowLicenseButtonClick() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.OpenScene) host.OpenScene(showLicenseSceneName, nullptr, false);
}

// ---- DisplayVideo -------------------------------------------------------------------------------

struct DisplayVideo::Reader {
  engine::VideoDecoder decoder;
};

DisplayVideo::DisplayVideo() = default;
DisplayVideo::~DisplayVideo() = default;

void DisplayVideo::Start() {
  m_reader = std::make_unique<Reader>();
  std::string error;
  if (!m_reader->decoder.Open(fileName, error)) {
    engine::Log::Warning("[DisplayVideo] " + fileName + ": " + error);
    // An empty m_reader marks that nothing plays: Update then returns at once and OnDestroy has
    // nothing to close.
    m_reader.reset();
    return;
  }
  const int w = m_reader->decoder.Width(), h = m_reader->decoder.Height();
  StudioKit::ModuleLog::Info("[DisplayVideo] " + fileName + ": " + std::to_string(w) + " x " + std::to_string(h) + ", " +
                    std::to_string(m_reader->decoder.Duration()) + " s");
  m_texture = std::make_shared<engine::Texture2D>(w, h);
  m_texture->SetImage(m_reader->decoder.Frame());
  ShowOnRenderer(*this, m_texture);
  // The size keeps the picture's proportions at a height of 1: a 1280 by 720 video gives a width
  // of about 1.78. The minus signs mirror the object along all three axes.
  GetTransform().SetLocalScale({-(static_cast<float>(w) / static_cast<float>(h)), -1.0f, -1.0f});
}

void DisplayVideo::Update() {
  if (!m_reader) return;
  // Back to the first frame once the last one has been shown.
  if (m_reader->decoder.AtEnd()) {
    m_reader->decoder.Seek(0.0);
    // The clock goes back together with the decoder; left at the end time, it would make AdvanceTo
    // ask for the end again.
    m_time = 0.0;
  }
  m_time += engine::Time::DeltaTime();
  // The texture is refilled only when AdvanceTo reports a new picture, so screen frames between
  // two video frames cost no upload.
  if (m_reader->decoder.AdvanceTo(m_time)) m_texture->SetImage(m_reader->decoder.Frame());
}

void DisplayVideo::OnDestroy() {
  if (m_reader) m_reader->decoder.Close();
  m_reader.reset();
}

// ---- TrackableDebugLabel --------------------------------------------------------------------------

void TrackableDebugLabel::OnImageTracked() {
  if (debugText) debugText->text = "FOUND: " + gnombleName;
}

void TrackableDebugLabel::OnImageLost() {
  // Replaces the FOUND text, so the label shows the latest of the two events.
  if (debugText) debugText->text = "LOST: " + gnombleName;
}

}  // namespace Tessant::Gnombles
