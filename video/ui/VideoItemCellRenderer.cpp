/*
 * Fills a clip's cell, loads its picture when a frame is free, opens the clip after a click and
 * fetches its offline copy. Saved progress is shown by SetData and again after playback: the
 * closed event clears IsActive, OnDisable sets SetProgress, and Update starts the refresh once
 * both have happened and the cell is active in the scene. Play clears GetLastProgress so that the
 * next closed event counts for this cell again.
 */
#include "video/ui/VideoItemCellRenderer.h"

#include "content/cache/ImageHelper.h"
#include "content/manager/VTContentCatalog.h"
#include "content/cache/CacheManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/analytics/AnalyticsStore.h"
#include "video/model/VideoActions.h"
#include "video/ui/VideoCellPicture.h"

namespace vta {
namespace {

// Shared by the clip cells and separate from the channel cells' slot, so each kind can start one
// load in the same frame.
int64_t s_slotFrame = -1;

}  // namespace

bool VideoItemCellRenderer::TakeImageLoadSlot() { return VideoCellPicture::TakeSlot(s_slotFrame); }

void VideoItemCellRenderer::SetData(std::shared_ptr<CatalogVideo> clip, std::shared_ptr<CatalogContainer> channel,
                                    int index) {
  Item = std::move(clip);
  Channel = std::move(channel);
  VideoIndex = index;
  if (!Item) return;
  if (Title) {
    // Literal text, as the catalog gives it in the child's language (the English title where it has none).
    Title->supportRichText = false;
    Title->text = Item->Title().empty() ? Item->EnglishTitle() : Item->Title();
  }
  LoadPicture();
  engine::Ref<VideoItemCellRenderer> self(this);
  if (Button) {
    // A cell can be filled again with another clip; without clearing, one click would start Play
    // once for each filling.
    Button->onClick.RemoveAllListeners();
    Button->onClick.AddListener([self] {
      if (!self) return;
      if (self->m_AudioSource && self->m_AudioClip) self->m_AudioSource->PlayOneShot(self->m_AudioClip, 1.0f);
      self->StartCoroutine(self->Play());
    });
  }
  const bool cached = CacheManager::HasInstance() && CacheManager::Instance()->IsResourceInCache(Item->DownloadURL());
  if (DownloadFilledStatus) DownloadFilledStatus->SetFillAmount(cached ? 1.0f : 0.0f);
  if (DownloadButton) {
    DownloadButton->onClick.RemoveAllListeners();
    DownloadButton->onClick.AddListener([self] {
      if (self) self->Download();
    });
  }
  ShowSavedProgress();
}

void VideoItemCellRenderer::ShowSavedProgress() {
  if (!Item || !m_ProgressSlider || !VideoStore::InstanceExists()) return;
  // SeekTime is used as the fill amount without conversion, so it has to be a fraction of the
  // clip: 0.25 fills a quarter.
  m_ProgressSlider->SetFillAmount(VideoStore::Instance()->Database.GetProgress(std::to_string(Item->ID())).SeekTime);
}

void VideoItemCellRenderer::LoadPicture() {
  WaitingToLoadImage = Item && !Item->ImageURL().empty();
}

// Waits ClickDelay twice, so with 0.5 the analytics call comes half a second after the click and
// the clip opens after a full second.
engine::Routine VideoItemCellRenderer::Play() {
  co_yield engine::WaitForSeconds{ClickDelay};
  if (AnalyticsStore::InstanceExists())
    AnalyticsStore::Instance()->TrackVideoOpen(Item->EnglishTitle(), Channel ? Channel->EnglishTitle() : std::string());
  co_yield engine::WaitForSeconds{ClickDelay};
  // Set before the dispatch, so that the channel is already in the store when the action is
  // handled.
  VideoStore::Instance()->SelectedChannel = Channel;
  GetLastProgress = false;
  auto open = std::make_shared<OpenSelectedVideoAction>();
  open->Item = Item;
  open->DataIndex = VideoIndex;
  VTDispatcher::Instance().Dispatch(open);
}

void VideoItemCellRenderer::Download() {
  if (!Item) return;
  CacheManager* cache = CacheManager::Instance();
  const std::string url = Item->DownloadURL();
  // A clip already in the cache ends here, with neither a load nor an analytics event.
  if (cache->IsResourceInCache(url)) return;
  const std::string label = (Channel ? Channel->EnglishTitle() : std::string()) + "/" + Item->EnglishTitle();
  engine::Ref<VideoItemCellRenderer> self(this);
  // Holds the label by value because the load's callbacks can run after this method has returned.
  // It does not depend on the cell, so the outcome is reported even if the cell is gone by then.
  auto track = [label](const char* outcome) {
    if (auto& host = VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent)
      host("Video Download", label, outcome, std::nullopt);
  };
  cache->LoadResource(
      url, VTExternal::ResourceType::GENERIC_FILE,
      [self, track](uint64_t, VTExternal::HostObject) {
        if (self && self->DownloadFilledStatus) self->DownloadFilledStatus->SetFillAmount(1.0f);
        track("Finished");
      },
      [track](uint64_t) { track("Failed"); },
      [self](uint64_t, float progress) {
        if (self && self->DownloadFilledStatus) self->DownloadFilledStatus->SetFillAmount(progress);
      });
}

void VideoItemCellRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (Flux::Is<VideoPlayerClosedEvent>(refreshEvent) && !GetLastProgress) {
    GetLastProgress = true;
    IsActive = false;
  }
}

void VideoItemCellRenderer::OnDisable() {
  SetProgress = true;
  ImageHelper::CancelLoadImage(&Object());
}

void VideoItemCellRenderer::Update() {
  // As with the channel cells, the slot is asked for last, so that cells without a pending picture
  // leave it free.
  if (WaitingToLoadImage && TakeImageLoadSlot()) {
    WaitingToLoadImage = false;
    VideoCellPicture::Load(&Object(), Item->ImageURL(), Icon);
  }
  if (!IsActive && Object().ActiveInHierarchy() && SetProgress) {
    StartCoroutine(ShowProgressWhenActive());
    // Set at once, so that the following frames do not start the coroutine again; the next closed
    // event clears it.
    IsActive = true;
  }
}

engine::Routine VideoItemCellRenderer::ShowProgressWhenActive() {
  while (!Object().ActiveInHierarchy()) co_yield nullptr;
  ShowSavedProgress();
  SetProgress = false;
}

}  // namespace vta
