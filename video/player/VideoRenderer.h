#pragma once
// The video channel's player: plays the play list the video store hands it through the movie player,
// from the cache or as a stream; switches between the flat screen and the 360-degree sphere with a zoom;
// measures the time actually watched, saves progress (grid only), asks for a reward for clips watched to
// four fifths, moves on to the next clip and closes on the back key, the close button or a playback error.
// The movie player's callbacks only record a stage that the next frame handles.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoActions.h"
#include "video/model/VideoItem.h"
#include "video/model/VideoStore.h"

namespace engine {
class MoviePlayer;
class RawImage;
class Renderer;
class Texture;
}  // namespace engine

namespace vta {

class MasterEffectsController;
class VideoWatchedDurationTracker;

enum class VideoPlayerStage : int { None = 0, Playing = 1, Ready = 2, Finished = 3, Error = 4 };

class VideoRenderer : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  static constexpr float MinWatchToReward = 0.8f;
  // The platform player activity that installs the client certificate of protected streams.
  static constexpr const char* PlayerActivityClass = "com.corvanta.vta.video.VideoPlayerActivity";
  static constexpr const char* CertificateFile = "client.p12";
  // Setting that holds the certificate's password (never logged).
  static constexpr const char* CertificatePasswordSetting = "video.clientCertificatePassword";

  // Set in the scene.
  engine::Ref<engine::MoviePlayer> MediaController;
  engine::Ref<VideoWatchedDurationTracker> VideoTracker;
  // Where the clip stands as a fraction of its length, as the seek bar shows it; unset: the movie
  // player's own position.
  std::function<float()> SeekBarValue;
  std::shared_ptr<engine::Texture> ClearTexture;
  engine::Ref<engine::SceneObject> Video2DTarget;
  engine::Ref<engine::SceneObject> Video3DTarget;
  engine::Ref<MasterEffectsController> MasterEffects;
  engine::Ref<engine::Renderer> VideoMeshRenderer;
  engine::Ref<engine::RawImage> VideoRawImage;

  // Run time.
  VideoStore* Store = nullptr;
  VideoPlayList CurrentPlayList;
  bool IsReady = false;
  bool IsPlaying = false;
  int CurVideoIndex = 0;
  int FirstVideoIndex = 0;
  bool LocalServerRunning = false;
  int CurrentVideoDuration = 0;
  VideoSurface CurrentSurface = VideoSurface::Plane;
  VideoPlayerStage Stage = VideoPlayerStage::None;
  std::string ErrorCode;
  // The object the movie player's picture is shown on now.
  engine::Ref<engine::SceneObject> DrawTarget;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  void OnPlayPauseClicked();
  void ChangeVideo(bool next);
  void CloseVideo();
  void PausePlayer();
  void ResumePlayer();

  const VideoItem& CurrentVideo() const { return CurrentPlayList.Videos.at(CurVideoIndex); }
  bool PlayListContainsDrmVideos() const;
  VideoProgress CurrentVideoProgress() const;

 private:
  void ReceivePlayList(const VideoPlaylistReceivedEvent& event);
  void InstallClientCertificate();
  engine::Routine PreparePlayer();
  engine::Routine ZoomIn();
  engine::Routine ZoomOut();
  engine::Routine LoadVideo();
  void OnReady();
  void OnFinished();
  void GoToNextVideo();
  void SaveProgress();
  void DisconnectPlayer();
  bool InCatalog() const;
  std::string CurrentId() const;

  engine::Connection m_ready;
  engine::Connection m_end;
  engine::Connection m_error;
};

}  // namespace vta
