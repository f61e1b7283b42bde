/*
 * Turns the store's finished and closed events into analytics events sent through the dispatcher.
 * Both paths first look the clip id up in the store to get a channel and clip name, and send
 * nothing if either is missing. A finished clip reports the share watched and a play, a closed one
 * just a play.
 */
#include "video/player/VideoAnalyticsTrackerRenderer.h"

#include <algorithm>
#include <memory>

#include "content/manager/VTContentCatalog.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/App/VTDispatcher.h"
#include "video/model/VideoActions.h"

namespace vta {
namespace {

void Track(const std::string& category, const std::string& action, const std::string& label,
           std::optional<int> value) {
  auto event = std::make_shared<AnalyticsTrackEvent>();
  event->SetEventCategory(category).SetEventAction(action).SetEventLabel(label).SetEventValue(value);
  VTDispatcher::Instance().Dispatch(std::make_shared<TrackAnalyticsEventAction>(event));
}

}  // namespace

std::optional<std::pair<std::string, std::string>> VideoAnalyticsTrackerRenderer::Names(
    const std::string& videoId) const {
  if (!VideoStore::InstanceExists()) return std::nullopt;
  const VideoStore& store = *VideoStore::Instance();
  std::string channel, clip;
  if (store.CurrentContext == VideoOpeningContext::Service) {
    if (!store.Context || store.Context->VideoList.Videos.empty()) return std::nullopt;
    channel = store.Context->VideoList.PlayListName;
    for (const VideoItem& video : store.Context->VideoList.Videos)
      if (video.Id == videoId) {
        clip = video.VideoName;
        break;
      }
  } else if (store.SelectedChannel) {
    channel = store.SelectedChannel->EnglishTitle();
    // Catalog ids are numbers while the event carries text, so each id is converted before
    // comparing. Null items are passed over and the first match wins.
    for (const CatalogItemPtr& item : store.SelectedChannel->CatalogItems)
      if (item && std::to_string(item->ID()) == videoId) {
        clip = item->EnglishTitle();
        break;
      }
  }
  // An id that is not in the list leaves the clip name empty and ends here too.
  if (channel.empty() || clip.empty()) return std::nullopt;
  return std::make_pair(channel, clip);
}

void VideoAnalyticsTrackerRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (auto finished = Flux::As<VideoFinishedEvent>(refreshEvent)) {
    auto names = Names(finished->VideoId);
    if (!names) return;
    // The fraction becomes a whole percentage with the decimals cut off: 0.999 gives 99, and 1.2
    // is held at 100.
    int percentage = std::clamp(static_cast<int>(finished->TotalWatched * 100.0f), 0, 100);
    Track("Content Quality - Video", "FINISHED", names->first + "/" + names->second, percentage);
    ReportPlayed(*names);
  } else if (auto closed = Flux::As<VideoPlayerClosedEvent>(refreshEvent)) {
    if (auto names = Names(closed->VideoId)) ReportPlayed(*names);
  }
}

void VideoAnalyticsTrackerRenderer::ReportPlayed(const std::pair<std::string, std::string>& names) {
  Track("VideoPlayed", "/Videos/" + names.first + "/" + names.second, "", std::nullopt);
}

}  // namespace vta
