#pragma once
// What the video channel's grid and player send the video store on VTDispatcher, and what the store emits
// to its renderers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/App/VTActions.h"
#include "video/model/VideoContentDatabase.h"
#include "video/model/VideoItem.h"

namespace engine {
class MoviePlayer;
}

namespace vta {

class CatalogContainer;
class CatalogVideo;

// The two surfaces the player shows a clip on: the flat screen and the 360-degree sphere.
enum class VideoSurface : int { Plane = 0, Sphere = 1 };

// ---- actions ------------------------------------------------------------------------------------------

class OpenSelectedVideoChannelAction final : public VTAction {
 public:
  std::shared_ptr<CatalogContainer> SelectedItem;
  int DataIndex = 0;
};

class OpenSelectedVideoAction final : public VTAction {
 public:
  std::shared_ptr<CatalogVideo> Item;
  int DataIndex = 0;
};

class SaveVideoProgressAction final : public VTAction {
 public:
  VideoProgress Progress;
};

class CloseVideoPlayerAction final : public VTAction {
 public:
  std::string VideoId;
  // Seconds of playback.
  float Watched = 0;
};

// What the player tells of a clip that has started.
struct VideoPlayerReadyData {
  std::string VideoId;
  engine::MoviePlayer* Controller = nullptr;
  int FirstVideoIndex = 0;
  int CurrentVideoIndex = 0;
  VideoPlayList CurrentPlaylist;
  VideoItem CurrentVideo;
};

class VideoPlayerReadyAction final : public VTAction, public VideoPlayerReadyData {};

class VideoPreparePlayerAction final : public VTAction {
 public:
  VideoSurface Surface = VideoSurface::Plane;
};

class VideoRewardAction final : public VTAction {
 public:
  std::string VideoId;
  std::function<void()> OnComplete;
};

class VideoFinishAction final : public VTAction {
 public:
  std::string VideoId;
  // Fraction 0..1 of the clip's length watched in all.
  float TotalWatched = 0;
  // Seconds of playback this time.
  float Watched = 0;
};

// The player lost its stream; the store passes it on as it is.
class VideoNoInternet final : public VTActionEvent {};

// ---- events -------------------------------------------------------------------------------------------

class VideoStoreInitializedEvent final : public VTEvent {};

class VideoPlaylistReceivedEvent final : public VTEvent {
 public:
  VideoPlaylistReceivedEvent(VideoPlayList playList, int startIndex)
      : PlayList(std::move(playList)), StartIndex(startIndex) {}
  VideoPlayList PlayList;
  int StartIndex = 0;
};

class VideoChannelSelectedEvent final : public VTEvent {
 public:
  std::vector<std::shared_ptr<CatalogVideo>> Videos;
  std::shared_ptr<CatalogContainer> Channel;
};

class VideoPlayerClosedEvent final : public VTEvent {
 public:
  VideoPlayerClosedEvent(std::string videoId, float watched) : VideoId(std::move(videoId)), Watched(watched) {}
  std::string VideoId;
  float Watched = 0;
};

class VideoPlayerReadyEvent final : public VTEvent, public VideoPlayerReadyData {
 public:
  VideoPlayerReadyEvent(const VideoPlayerReadyData& ready, float seekTime)
      : VideoPlayerReadyData(ready), SeekTime(seekTime) {}
  // Where playback starts, as a fraction of the clip's length.
  float SeekTime = 0;
};

class VideoPlayerPreparedEvent final : public VTEvent {
 public:
  explicit VideoPlayerPreparedEvent(VideoSurface surface) : Surface(surface) {}
  VideoSurface Surface = VideoSurface::Plane;
};

class VideoRewardedEvent final : public VTEvent {
 public:
  VideoRewardedEvent(std::function<void()> onComplete, bool paysStar)
      : OnComplete(std::move(onComplete)), PaysStar(paysStar) {}
  std::function<void()> OnComplete;
  // Whether the clip pays its star: only the first time the child watches it through.
  bool PaysStar = true;
};

class VideoFinishedEvent final : public VTEvent {
 public:
  VideoFinishedEvent(std::string videoId, float totalWatched, float watched)
      : VideoId(std::move(videoId)), TotalWatched(totalWatched), Watched(watched) {}
  std::string VideoId;
  float TotalWatched = 0;
  float Watched = 0;
};

}  // namespace vta
