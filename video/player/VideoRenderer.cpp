/*
 * Drives one movie player through a play list. A received list picks the start index and starts
 * PreparePlayer, which connects the callbacks, zooms if the surface changes and loads the clip.
 * The callbacks set Stage, and Update turns it into OnReady, OnFinished or a no-connection action.
 * OnFinished leads, directly or after the reward step, to GoToNextVideo, which prepares another
 * clip or asks for the player to be closed. IsReady and IsPlaying gate drawing, pausing and
 * changing clips, and CurVideoIndex decides which clip every action names.
 */
#include "video/player/VideoRenderer.h"

#include <algorithm>

#include "content/manager/VTContentCatalog.h"
#include "content/cache/CacheManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/device/services/NativeBridge.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "services/analytics/AnalyticsStore.h"
#include "video/player/VideoWatchedDurationTracker.h"

namespace vta {
namespace {

constexpr float ZoomSeconds = 2.0f;

void Send(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(action); }

}  // namespace

void VideoRenderer::Start() {
  Store = VideoStore::Instance();
  CurrentSurface = VideoSurface::Plane;
  Stage = VideoPlayerStage::None;
  DrawTarget = Video2DTarget;
  FluxStoreRenderer<VideoStore>::Start();
}

bool VideoRenderer::InCatalog() const { return Store && Store->CurrentContext == VideoOpeningContext::Catalog; }

// An index outside the list gives an empty id here, whereas CurrentVideo throws for it.
std::string VideoRenderer::CurrentId() const {
  return CurVideoIndex >= 0 && CurVideoIndex < static_cast<int>(CurrentPlayList.Videos.size()) ? CurrentVideo().Id
                                                                                               : std::string();
}

bool VideoRenderer::PlayListContainsDrmVideos() const {
  return std::any_of(CurrentPlayList.Videos.begin(), CurrentPlayList.Videos.end(),
                     [](const VideoItem& v) { return v.IsDRMProtected; });
}

// The seek bar wins over the player's own position. Without it, 30 seconds into a 120-second clip
// gives 0.25, and an unknown length gives 0 instead of a division by zero.
VideoProgress VideoRenderer::CurrentVideoProgress() const {
  float seek = 0;
  if (SeekBarValue)
    seek = SeekBarValue();
  else if (MediaController && MediaController->Duration() > 0)
    seek = MediaController->Position() / MediaController->Duration();
  return VideoProgress{CurrentId(), seek, VideoTracker ? VideoTracker->TotalDurationInMills() : 0};
}

void VideoRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (auto received = Flux::As<VideoPlaylistReceivedEvent>(refreshEvent)) {
    ReceivePlayList(*received);
  } else if (Flux::Is<VideoNoInternet>(refreshEvent)) {
    CloseVideo();
  }
}

void VideoRenderer::ReceivePlayList(const VideoPlaylistReceivedEvent& event) {
  // This check must come before the clamp below, whose upper bound would be -1 for an empty list.
  if (event.PlayList.Videos.empty()) {
    engine::Log::Error("[VideoRenderer] An empty play list cannot be played");
    return;
  }
  LocalServerRunning = false;
  CurrentPlayList = event.PlayList;
  // A start index outside the list moves to the nearest clip: with three clips, 5 becomes 2 and -1
  // becomes 0. FirstVideoIndex keeps the starting point so that GoToNextVideo can tell when the
  // round is complete.
  CurVideoIndex = FirstVideoIndex = std::clamp(event.StartIndex, 0, static_cast<int>(CurrentPlayList.Videos.size()) - 1);
  if (engine::Application::Platform() == engine::RuntimePlatform::Android && PlayListContainsDrmVideos())
    InstallClientCertificate();
  StartCoroutine(PreparePlayer());
}

// A failure that arrives as a standard exception is only logged, so ReceivePlayList still goes on
// to prepare the clip.
void VideoRenderer::InstallClientCertificate() {
  try {
    engine::NativeClass player(engine::NativeBridge::kPlayerClass);
    std::any activity = player.GetStaticRaw(engine::NativeBridge::kCurrentActivityField);
    engine::NativeClass(PlayerActivityClass)
        .CallStatic<void>("CVSetHTPPSClientCertificate", activity, std::string(CertificateFile),
                          engine::Settings::GetString(CertificatePasswordSetting));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[VideoRenderer] The client certificate could not be installed: ") + e.what());
  }
}

engine::Routine VideoRenderer::PreparePlayer() {
  // Until OnReady sets this again, LateUpdate leaves the cleared textures alone, and pause, resume
  // and ChangeVideo do nothing.
  IsReady = false;
  if (!MediaController) {
    engine::Log::Error("[VideoRenderer] No movie player to play on");
    co_return;
  }
  MediaController->SetEnabled(true);
  engine::Ref<VideoRenderer> self(this);
  // The callbacks are connected before LoadVideo starts loading, so an early ready or error is not
  // missed. Stage holds one value: if two callbacks arrive before the next Update, only the later
  // one is handled.
  m_ready = MediaController->OnReady.ConnectScoped([self] {
    if (self) self->Stage = VideoPlayerStage::Ready;
  });
  m_end = MediaController->OnEnd.ConnectScoped([self] {
    if (self) self->Stage = VideoPlayerStage::Finished;
  });
  m_error = MediaController->OnError.ConnectScoped([self](const std::string& code) {
    if (!self) return;
    self->Stage = VideoPlayerStage::Error;
    self->ErrorCode = code;
  });
  if (VideoMeshRenderer && VideoMeshRenderer->SharedMaterial())
    VideoMeshRenderer->SharedMaterial()->SetTexture("_MainTex", ClearTexture);
  if (VideoRawImage) VideoRawImage->texture = ClearTexture;

  // A copy, because this routine is suspended several times below and CurrentPlayList can be
  // replaced in the meantime.
  const VideoItem video = CurrentVideo();
  engine::Log::Error("360 " + std::string(video.IsVideo360 ? "True" : "False") + " m_CurrentSurface " +
                     (CurrentSurface == VideoSurface::Sphere ? "Sphere" : "Plane"));
  auto prepared = [](VideoSurface surface) {
    auto action = std::make_shared<VideoPreparePlayerAction>();
    action->Surface = surface;
    Send(action);
  };
  // A 360-degree clip zooms in even when the sphere is already showing; a flat clip zooms out only
  // when it follows a sphere clip. In both cases the surface changes and is announced after
  // loading has been started, while flat after flat announces it first.
  if (video.IsVideo360) {
    engine::Log::Error("Playing video");
    co_yield ZoomIn();
    co_yield LoadVideo();
    CurrentSurface = VideoSurface::Sphere;
    DrawTarget = Video3DTarget;
    prepared(VideoSurface::Sphere);
  } else if (CurrentSurface == VideoSurface::Sphere) {
    co_yield ZoomOut();
    co_yield LoadVideo();
    CurrentSurface = VideoSurface::Plane;
    DrawTarget = Video2DTarget;
    prepared(VideoSurface::Plane);
  } else {
    prepared(VideoSurface::Plane);
    co_yield LoadVideo();
  }
}

// Raises the effect from near 0 to full over two seconds of frame time; at t = 1 it stands at 0.5.
// The limit is tested after the yield, so the last value gets a frame of its own.
engine::Routine VideoRenderer::ZoomIn() {
  float t = 0.001f;
  while (true) {
    t += engine::Time::DeltaTime();
    if (MasterEffects) MasterEffects->Interpolation = t / ZoomSeconds;
    co_yield nullptr;
    if (t > ZoomSeconds) break;
  }
}

engine::Routine VideoRenderer::ZoomOut() {
  float t = ZoomSeconds;
  while (t > 0) {
    t -= engine::Time::DeltaTime();
    // The last step usually takes t below zero, so it is held at 0 and the effect ends exactly
    // there.
    if (MasterEffects) MasterEffects->Interpolation = std::max(t, 0.0f) / ZoomSeconds;
    co_yield nullptr;
  }
}

engine::Routine VideoRenderer::LoadVideo() {
  IsPlaying = false;
  co_yield nullptr;
  if (!MediaController) co_return;
  const VideoItem video = CurrentVideo();
  std::string address = video.Url;
  VTExternal::HostObject resource;
  // The cached file is used only if the cache entry holds a non-empty path and the file still
  // exists on disk. Otherwise the address stays the clip's stream.
  if (CacheManager::HasInstance() &&
      CacheManager::Instance()->IsResourceInCache(CatalogVideo::FileFormOf(video.Url), resource)) {
    const std::string* path = std::any_cast<std::string>(&resource);
    if (path && !path->empty() && engine::Files::Exists(*path))
      address = "file://" + *path;
    else
      engine::Log::Warning("[VideoRenderer] The cached copy of clip " + video.Id + " is gone; playing the stream");
  }
  MediaController->Load(address);
  // Opening starts with Play; the clip is shown once the player reports it ready.
  MediaController->Play();
  // Opens are tracked here for the service's own play list only, and only when both the list and
  // the clip have a name.
  if (Store && Store->CurrentContext == VideoOpeningContext::Service && Store->Context &&
      !Store->Context->VideoList.PlayListName.empty() && !video.VideoName.empty() && AnalyticsStore::InstanceExists())
    AnalyticsStore::Instance()->TrackVideoOpen(Store->Context->VideoList.PlayListName + "/" + video.VideoName,
                                               std::nullopt);
}

void VideoRenderer::Update() {
  switch (Stage) {
    case VideoPlayerStage::Error:
      // Each case changes Stage before calling its handler, so the event is handled once and a
      // stage set during the handler is not overwritten.
      Stage = VideoPlayerStage::None;
      engine::Log::Warning("[VideoRenderer] Playback failed (" + ErrorCode + "); closing as without connection");
      Send(std::make_shared<VideoNoInternet>());
      break;
    case VideoPlayerStage::Finished:
      Stage = VideoPlayerStage::None;
      OnFinished();
      break;
    case VideoPlayerStage::Ready:
      Stage = VideoPlayerStage::Playing;
      OnReady();
      break;
    default: break;
  }
  // The back key arrives as Escape on Android. It closes the player here only in the grid and
  // while a clip is playing.
  if (engine::Application::Platform() == engine::RuntimePlatform::Android && InCatalog() && IsPlaying &&
      engine::Input::GetKeyUp(engine::KeyCode::Escape))
    CloseVideo();
}

void VideoRenderer::LateUpdate() {
  if (!MediaController || !IsReady) return;
  std::shared_ptr<engine::Texture2D> picture = MediaController->Texture();
  if (!picture) return;
  if (CurrentSurface == VideoSurface::Sphere) {
    if (VideoMeshRenderer && VideoMeshRenderer->SharedMaterial())
      VideoMeshRenderer->SharedMaterial()->SetTexture("_MainTex", picture);
  } else if (VideoRawImage) {
    VideoRawImage->texture = picture;
  }
}

void VideoRenderer::OnReady() {
  if (VideoTracker) {
    // The tracker adds up spans, so without the reset the previous clip's time would count towards
    // this one.
    VideoTracker->ResetTracker();
    VideoTracker->StartTracking();
  }
  MediaController->Play();
  auto ready = std::make_shared<VideoPlayerReadyAction>();
  ready->VideoId = CurrentId();
  ready->Controller = MediaController.Get();
  ready->FirstVideoIndex = FirstVideoIndex;
  ready->CurrentVideoIndex = CurVideoIndex;
  ready->CurrentPlaylist = CurrentPlayList;
  ready->CurrentVideo = CurrentVideo();
  Send(ready);
  // Converted from seconds to milliseconds, the tracker's unit, for the division in OnFinished:
  // 12.5 seconds becomes 12500.
  CurrentVideoDuration = static_cast<int>(MediaController->Duration() * 1000.0f);
  IsReady = true;
  IsPlaying = true;
}

void VideoRenderer::OnFinished() {
  // The open span must be closed first, since the tracker's totals leave it out.
  if (VideoTracker) VideoTracker->StopTracking();
  const int tracked = VideoTracker ? VideoTracker->TotalDurationInMills() : 0;
  float watched = 0;
  if (CurrentVideoDuration > 0) {
    int total = tracked;
    // In the grid, time saved from earlier viewings counts as well. With 30000 ms saved, 55000 ms
    // tracked and a clip of 100000 ms, the share is 0.85, which reaches the reward limit of 0.8.
    // The saved time is read before the finish action goes out.
    if (InCatalog() && Store) total += Store->Database.GetProgress(CurrentId()).WatchedTime;
    watched = std::clamp(static_cast<float>(total) / static_cast<float>(CurrentVideoDuration), 0.0f, 1.0f);
  } else {
    engine::Log::Warning("[VideoRenderer] Clip " + CurrentId() + " reported no length; it counts as not watched");
  }
  if (InCatalog()) {
    auto finish = std::make_shared<VideoFinishAction>();
    finish->VideoId = CurrentId();
    finish->TotalWatched = watched;
    finish->Watched = static_cast<float>(VideoTracker ? VideoTracker->TotalDurationInSeconds() : 0);
    Send(finish);
  }
  if (watched >= MinWatchToReward && CurrentVideo().HasStarReward) {
    engine::Ref<VideoRenderer> self(this);
    auto reward = std::make_shared<VideoRewardAction>();
    reward->VideoId = CurrentId();
    // The next clip waits for this callback; the Ref check covers a renderer that is gone by then.
    reward->OnComplete = [self] {
      if (self) self->GoToNextVideo();
    };
    Send(reward);
  } else {
    GoToNextVideo();
  }
}

void VideoRenderer::GoToNextVideo() {
  const int count = static_cast<int>(CurrentPlayList.Videos.size());
  if (count == 0) return;
  // The list is played as a ring from the starting clip. With three clips and a start at 1, the
  // order is 1, 2, 0; the next index is then 1 again, which ends playback unless the list loops.
  const int next = (CurVideoIndex + 1) % count;
  if (next != FirstVideoIndex || CurrentPlayList.Loop) {
    // The clip has played to its end: its progress goes in before the next one starts.
    IsReady = true;
    ChangeVideo(true);
    return;
  }
  auto close = std::make_shared<CloseVideoPlayerAction>();
  close->VideoId = CurrentId();
  close->Watched = static_cast<float>(VideoTracker ? VideoTracker->TotalDurationInSeconds() : 0);
  Send(close);
}

void VideoRenderer::ChangeVideo(bool next) {
  if (!IsReady) return;
  if (MediaController) {
    MediaController->Stop();
    MediaController->Unload();
    MediaController->SetEnabled(false);
  }
  // Must run before the index moves, because the saved progress takes its id from CurVideoIndex.
  SaveProgress();
  const int count = static_cast<int>(CurrentPlayList.Videos.size());
  // Adding count keeps the step back from going negative: from 0 in a list of three it gives 2. A
  // single clip keeps its index and is prepared again.
  if (count > 1) CurVideoIndex = next ? (CurVideoIndex + 1) % count : (CurVideoIndex + count - 1) % count;
  StartCoroutine(PreparePlayer());
}

void VideoRenderer::CloseVideo() {
  if (MediaController) {
    MediaController->Stop();
    MediaController->Unload();
  }
  // Closes the running span so that the watched time in the close action and in the saved progress
  // includes it.
  if (VideoTracker) VideoTracker->StopTracking();
  auto close = std::make_shared<CloseVideoPlayerAction>();
  close->VideoId = CurrentId();
  close->Watched = static_cast<float>(VideoTracker ? VideoTracker->TotalDurationInSeconds() : 0);
  Send(close);
  DisconnectPlayer();
  IsPlaying = false;
  IsReady = false;
  if (CurrentSurface == VideoSurface::Sphere) StartCoroutine(ZoomOut());
  if (InCatalog()) SaveProgress();
}

// After this the player's callbacks no longer reach Stage, so a closed clip cannot trigger OnReady
// or OnFinished.
void VideoRenderer::DisconnectPlayer() {
  m_ready.Disconnect();
  m_end.Disconnect();
  m_error.Disconnect();
  if (MediaController) MediaController->SetEnabled(false);
}

void VideoRenderer::SaveProgress() {
  if (!InCatalog() || CurrentPlayList.Videos.empty()) return;
  auto save = std::make_shared<SaveVideoProgressAction>();
  save->Progress = CurrentVideoProgress();
  Send(save);
}

// Pausing also ends the tracker's span, so paused time does not count as watched; ResumePlayer
// opens a new one.
void VideoRenderer::PausePlayer() {
  if (!IsReady || !IsPlaying) return;
  IsPlaying = false;
  if (MediaController) MediaController->Pause();
  if (VideoTracker) VideoTracker->StopTracking();
}

void VideoRenderer::ResumePlayer() {
  if (!IsReady || IsPlaying) return;
  if (MediaController) MediaController->Play();
  if (VideoTracker) VideoTracker->StartTracking();
  IsPlaying = true;
}

void VideoRenderer::OnPlayPauseClicked() {
  if (IsPlaying)
    PausePlayer();
  else
    ResumePlayer();
}

}  // namespace vta
