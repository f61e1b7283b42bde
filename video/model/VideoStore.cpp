/*
 * Runs the video service as a store between the player and the renderers. Start launches Open,
 * which reads the active service's context and settles on Catalog or Service mode; after that
 * OnDispatch turns each handled action into an event. In Catalog mode a channel has to be selected
 * before a clip, and progress is loaded from and saved to the database; in Service mode the given
 * play list starts at once and closing the player leaves the service. Leaving goes through
 * SafeExitContent.
 */
#include "video/model/VideoStore.h"

#include "appbase/dialogs/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "appbase/model/AppServiceInfo.h"
#include "content/manager/ContentManager.h"
#include "framework/App/ContentType.h"
#include "engine/core/Log.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTStoreType.h"
#include "services/accounts/Child.h"
#include "video/model/VideoActions.h"

namespace vta {

int VideoStore::FluxStoreID() const { return static_cast<int>(VTStoreType::VideoStore); }

void VideoStore::Start() { StartCoroutine(Open()); }

engine::Routine VideoStore::Open() {
  // Everything below waits until the routine is resumed, so the active service is not read before
  // that.
  co_yield nullptr;
  std::shared_ptr<AppServiceInfo> service = ContentManager::ActiveService();
  auto context = service ? std::dynamic_pointer_cast<VideoServiceContext>(service->ServiceContext) : nullptr;
  m_opened = true;
  if (!context) {
    engine::Log::Warning("[VideoStore] Opened without a video context; leaving");
    SafeExitContent();
    co_return;
  }
  Context = context;
  if (Context->VideoCatalog) {
    const auto& categories = Context->VideoCatalog->Catalog;
    // The unset check comes first because size() needs a list to exist. The count must match
    // exactly: one category too many leaves just like one too few.
    if (!categories || categories->size() != CatalogCategoryCount || !Context->SelectedContainer) {
      engine::Log::Warning("[VideoStore] The video catalog does not hold its six categories; leaving");
      TellNothingToShow();
      co_return;
    }
    bool holdsChannels = false;
    // One nested container is enough to treat the selection as a list of channels; otherwise its
    // items are played directly as clips.
    for (const CatalogItemPtr& item : Context->SelectedContainer->CatalogItems)
      if (item && item->ItemType() == CatalogItemType::Container) holdsChannels = true;
    if (holdsChannels)
      OpenCatalog();
    else
      OpenService(VTVideosCatalog::ConvertToVideoPlayList(*Context->SelectedContainer));
  } else if (!Context->VideoList.Videos.empty()) {
    OpenService(Context->VideoList);
  } else {
    engine::Log::Warning("[VideoStore] Opened on an empty play list; leaving");
    TellNothingToShow();
  }
}

// The child is told that there is nothing to watch, and the channel closes when the message is read (or
// at once when no message box can show).
void VideoStore::TellNothingToShow() {
  MessageBox* box = MessageBox::Instance();
  if (!box || box->Active) {
    SafeExitContent();
    return;
  }
  // The message may be closed after the store is gone, so the callback holds a Ref and tests it
  // before use.
  engine::Ref<VideoStore> self(this);
  box->ShowMessage(NothingToShowKey, [self] {
    if (self) self->SafeExitContent();
  }, {}, 1.3f);
}

void VideoStore::OpenCatalog() {
  CurrentContext = VideoOpeningContext::Catalog;
  Database = VideoContentDatabase(ContentManager::GetPersistentDir(ContentType::UserDashboard));
  // Loaded before the event goes out, so that a renderer answering with an action meets the saved
  // progress and not an empty database.
  Database.LoadOrCreateDatabase();
  EmitChanges(std::make_shared<VideoStoreInitializedEvent>());
}

void VideoStore::OpenService(VideoPlayList playList) {
  CurrentContext = VideoOpeningContext::Service;
  EmitChanges(std::make_shared<VideoStoreInitializedEvent>());
  EmitChanges(std::make_shared<VideoPlaylistReceivedEvent>(std::move(playList), 0));
}

void VideoStore::SafeExitContent() {
  // The close button and the end of a host's play list both leave: the service is left once.
  if (m_exited) return;
  // Set before OnExit runs, so a callback that leads back here returns at once.
  m_exited = true;
  if (Context && Context->OnExit) {
    Context->OnExit();
    return;
  }
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenPlayRoom>());
}

void VideoStore::OnDispatch(Flux::ActionPtr action) {
  // Choosing a channel or clip and saving progress are ignored outside Catalog mode; the other
  // actions are handled in both modes.
  const bool catalog = CurrentContext == VideoOpeningContext::Catalog;
  if (auto channel = Flux::As<OpenSelectedVideoChannelAction>(action)) {
    if (!catalog || !channel->SelectedItem) return;
    SelectedChannel = channel->SelectedItem;
    auto event = std::make_shared<VideoChannelSelectedEvent>();
    event->Channel = SelectedChannel;
    for (const CatalogItemPtr& item : SelectedChannel->CatalogItems)
      if (auto video = std::dynamic_pointer_cast<CatalogVideo>(item)) event->Videos.push_back(video);
    EmitChanges(event);
  } else if (auto open = Flux::As<OpenSelectedVideoAction>(action)) {
    if (!catalog) return;
    if (!SelectedChannel || !open->Item) {
      engine::Log::Error("[VideoStore] A clip was chosen without its channel");
      return;
    }
    VideoDataIndex = open->DataIndex;
    // The whole channel is sent, not just the chosen clip: choosing the third item gives start
    // index 2, with the earlier ones still in the list.
    EmitChanges(std::make_shared<VideoPlaylistReceivedEvent>(
        VTVideosCatalog::ConvertToVideoPlayList(*SelectedChannel),
        VTVideosCatalog::GetVideoPositionInList(SelectedChannel->ID(), open->Item->ID(), *SelectedChannel)));
  } else if (auto save = Flux::As<SaveVideoProgressAction>(action)) {
    if (!catalog) return;
    // The position is replaced but the time is added: an entry at 60000 ms that receives 15000
    // becomes 75000.
    VideoProgress& entry = Database.GetProgress(save->Progress.VideoId);
    entry.SeekTime = save->Progress.SeekTime;
    // The sum is held within an int: a clip watched past it stays at the largest value instead of wrapping.
    const int64_t watched = int64_t{entry.WatchedTime} + save->Progress.WatchedTime;
    // For example, 2147483000 plus 1000 exceeds the int range and is stored as 2147483647; a
    // negative sum is stored as 0.
    entry.WatchedTime = static_cast<int>(std::clamp<int64_t>(watched, 0, std::numeric_limits<int>::max()));
    Database.SaveToDisk();
  } else if (auto close = Flux::As<CloseVideoPlayerAction>(action)) {
    // Sent before leaving, so renderers get the watched time while the service is still open.
    EmitChanges(std::make_shared<VideoPlayerClosedEvent>(close->VideoId, close->Watched));
    if (!catalog) SafeExitContent();
  } else if (auto ready = Flux::As<VideoPlayerReadyAction>(action)) {
    float seekTime = 0;
    // Only the clip the list was opened on resumes; when playback moves on to another index, that
    // clip starts from 0.
    if (catalog && ready->FirstVideoIndex == ready->CurrentVideoIndex) {
      float saved = Database.GetProgress(ready->VideoId).SeekTime;
      // A position at or past ResumeLimit counts as watched through, so the clip starts over
      // instead of resuming near its end.
      if (saved < ResumeLimit) seekTime = saved;
    }
    EmitChanges(std::make_shared<VideoPlayerReadyEvent>(*ready, seekTime));
  } else if (auto prepare = Flux::As<VideoPreparePlayerAction>(action)) {
    EmitChanges(std::make_shared<VideoPlayerPreparedEvent>(prepare->Surface));
  } else if (auto reward = Flux::As<VideoRewardAction>(action)) {
    // A clip pays the child its star once: watching it again (the channel loops) pays nothing.
    const std::shared_ptr<Child> child = Child::Current();
    // With no current child the star is noted under GuestChildID, so everyone watching that way
    // shares one record.
    const bool pays = Database.PayStarOnce(child ? child->ChildID() : Child::GuestChildID, reward->VideoId);
    if (pays) Database.SaveToDisk();
    // Sent whether or not a star is paid, because OnComplete travels with the event and the
    // renderers need it in both cases.
    EmitChanges(std::make_shared<VideoRewardedEvent>(reward->OnComplete, pays));
  } else if (auto finish = Flux::As<VideoFinishAction>(action)) {
    EmitChanges(std::make_shared<VideoFinishedEvent>(finish->VideoId, finish->TotalWatched, finish->Watched));
  } else if (auto lost = Flux::As<VideoNoInternet>(action)) {
    EmitChanges(lost);
  }
}

}  // namespace vta
