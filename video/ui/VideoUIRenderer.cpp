/*
 * Switches the scene between grid and player as the store's events arrive, and builds the grid
 * from the catalog. When opened from the catalog, initialisation creates the category buttons;
 * clicking one replaces the channel cells with that category's channels and their clips. The
 * playlist, prepared, ready and closed events then show or hide the menu, the video targets and
 * the controls. The opening context kept from initialisation tells whether there is a grid to hide
 * and bring back.
 */
#include "video/ui/VideoUIRenderer.h"

#include <cctype>

#include "appbase/localization/VTLanguageManager.h"
#include "content/manager/VTContentCatalog.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/screen/Screen.h"
#include "video/model/VideoActions.h"
#include "video/ui/VideoCategory.h"
#include "video/ui/VideoChannelCellRenderer.h"
#include "video/ui/VideoItemCellRenderer.h"
#include "video/ui/VideoSeekBarRenderer.h"

namespace vta {
namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Enable(const engine::Ref<engine::Animator>& animator, bool enabled) {
  if (animator) animator->SetEnabled(enabled);
}

// A category's title in the child's language: the catalog's own, else the shipped text of the category's
// English title ("VIDEO_CATEGORY_" and the title in capitals, spaces as "_"), else the English title.
std::string CategoryTitle(const CatalogContainer& category) {
  if (!category.Title().empty()) return category.Title();
  std::string key = "VIDEO_CATEGORY_";
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF. "Fun Songs" gives the key "VIDEO_CATEGORY_FUN_SONGS".
  for (const char c : category.EnglishTitle())
    key += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (VTLanguageManager::HasInstance())
    if (std::string text = VTLanguageManager::Instance()->GetTextValue(key); !text.empty()) return text;
  return category.EnglishTitle();
}

}  // namespace

void VideoUIRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent || !VideoStore::InstanceExists()) return;
  VideoStore* store = VideoStore::Instance();
  // Taken before the initialised branch updates OpeningContext, so that branch tests the field
  // itself and not this copy.
  const bool catalog = OpeningContext == VideoOpeningContext::Catalog;
  auto playerOn = [this](bool on) {
    if (Video2DAnimator) Video2DAnimator->SetBool("Player_ON", on);
  };
  if (Flux::Is<VideoStoreInitializedEvent>(refreshEvent)) {
    OpeningContext = store->CurrentContext;
    // Other contexts have no grid, so neither the categories nor the delayed ShowGrid are needed.
    if (OpeningContext != VideoOpeningContext::Catalog) return;
    Context = store->Context;
    BuildCategories();
    engine::Ref<VideoUIRenderer> self(this);
    // Runs ChannelsWaitTime later, when this renderer may be gone; hence the Ref, tested before
    // use.
    Invoke([self] {
      if (self) self->ShowGrid();
    }, ChannelsWaitTime);
  } else if (Flux::Is<VideoPlaylistReceivedEvent>(refreshEvent)) {
    if (catalog) {
      Enable(MainMenuAnimator, false);
      Show(MainMenu, false);
      Show(MainMenuBackButton, false);
      Show(TimelineContainer, false);
      Show(ControlsContainer, false);
    }
    Show(VideoPlayerUI, true);
    playerOn(false);
    // A clip can run for long without a touch, so the screen is kept from going to sleep.
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  } else if (Flux::Is<VideoPlayerClosedEvent>(refreshEvent)) {
    // Opened any other way, there is no grid to return to and the player's objects are left as
    // they are.
    if (!catalog) return;
    // The grid is back at once, where the clip was (no dark screen between); its animator starts later.
    Show(MainMenu, true);
    engine::Ref<VideoUIRenderer> self(this);
    Invoke([self] {
      if (self) self->ShowGrid();
    }, ChannelsWaitTime);
    Show(MainMenuBackButton, true);
    Show(VideoPlayerUI, false);
    Show(TimelineContainer, false);
    Show(ControlsContainer, false);
    playerOn(false);
  } else if (auto prepared = Flux::As<VideoPlayerPreparedEvent>(refreshEvent)) {
    // The surface picks the target: a sphere clip uses the 3D one, with the flat target,
    // background and menu hidden, while any other clip uses the flat one with both of those shown.
    if (prepared->Surface == VideoSurface::Sphere) {
      Show(Video2DTarget, false);
      Show(Video3DTarget, true);
      Show(MasterBackground, false);
      Enable(MainMenuAnimator, false);
      Show(MainMenu, false);
      Show(MainMenuBackButton, false);
      playerOn(false);
    } else {
      Show(MasterBackground, true);
      Show(Video2DTarget, true);
      Show(Video3DTarget, false);
      Show(MainMenu, true);
      playerOn(true);
    }
  } else if (auto ready = Flux::As<VideoPlayerReadyEvent>(refreshEvent)) {
    Show(TimelineContainer, true);
    Show(ControlsContainer, true);
    if (TimelineContainer) {
      auto* seekBar = TimelineContainer->GetComponentInChildren<VideoSeekBarRenderer>();
      // The time line was hidden until just now, so its seek bar may not have received this event;
      // passing it on gives the bar its controller and starting position. A bar that is already
      // ready is left out, as handling the event again would seek a second time.
      if (seekBar && !seekBar->m_VideoIsReady) seekBar->Refresh(ready);
    }
    playerOn(true);
    engine::Ref<VideoUIRenderer> self(this);
    // Player_ON is raised only for a moment: it is set above and dropped again after 1.5 seconds.
    Invoke([self] {
      if (self && self->Video2DAnimator) self->Video2DAnimator->SetBool("Player_ON", false);
    }, 1.5f);
  }
}

void VideoUIRenderer::ShowGrid() {
  Enable(MainMenuAnimator, true);
  Show(MainMenu, true);
}

void VideoUIRenderer::BuildCategories() {
  if (!Context || !Context->VideoCatalog || !Context->VideoCatalog->Catalog) return;
  const VideoStore* store = VideoStore::Instance();
  for (const std::shared_ptr<CatalogContainer>& category : *Context->VideoCatalog->Catalog) {
    if (!category) continue;
    engine::SceneObject* button =
        engine::Instantiate(CategoryTemplate, CategoriesParent ? &CategoriesParent->GetTransform() : nullptr);
    auto* view = button ? button->GetComponent<VideoCategory>() : nullptr;
    if (!view) {
      engine::Log::Error("[VideoUIRenderer] The category template " + CategoryTemplate + " has no category button");
      // Each category uses the same template, so one without the component would fail for the rest
      // too; the loop ends after a single error.
      return;
    }
    // Pictures are matched by the English title, which does not depend on the child's language;
    // the catalog's own title serves only where the English one is empty.
    const std::string& key = category->EnglishTitle().empty() ? category->Title() : category->EnglishTitle();
    std::shared_ptr<engine::Texture> picture;
    // The first entry with the name wins. With no match the picture stays null and the tile
    // switches its image off.
    for (const VideoCategories& entry : store->VideoCategories.Categories)
      if (entry.Name == key) {
        picture = entry.RenderTexture;
        break;
      }
    engine::Ref<VideoUIRenderer> self(this);
    // The callback shares ownership of the category, so its channels still exist at a later click,
    // but it only refers to this renderer and tests it first.
    view->SetData(picture, CategoryTitle(*category), [self, category] {
      if (self) self->SelectChannel(category);
    });
  }
}

void VideoUIRenderer::SelectChannel(std::shared_ptr<CatalogContainer> category) {
  if (!category) return;
  BackToCategories();  // one category's channels at a time, not piled onto the last one's
  for (const CatalogItemPtr& item : category->CatalogItems) {
    auto channel = std::dynamic_pointer_cast<CatalogContainer>(item);
    // A category can hold items of other kinds; the cast gives null for those and they are
    // skipped.
    if (!channel) continue;
    engine::SceneObject* object =
        engine::Instantiate(ChannelTemplate, ChannelContainer ? &ChannelContainer->GetTransform() : nullptr);
    auto* cell = object ? object->GetComponent<VideoChannelCellRenderer>() : nullptr;
    if (!cell) {
      engine::Log::Error("[VideoUIRenderer] The channel template " + ChannelTemplate + " has no channel cell");
      return;
    }
    cell->SetData(channel);
    // Counts the channel's clips only: for a clip, another item and a clip, the clips get 0 and 1.
    // It also rises when a cell could not be made, so each number remains the clip's place among
    // the channel's clips.
    int number = 0;
    for (const CatalogItemPtr& clipItem : channel->CatalogItems) {
      auto clip = std::dynamic_pointer_cast<CatalogVideo>(clipItem);
      if (!clip) continue;
      engine::SceneObject* clipObject =
          engine::Instantiate(VideoCellTemplate, cell->Content ? &cell->Content->GetTransform() : &object->GetTransform());
      if (auto* clipCell = clipObject ? clipObject->GetComponent<VideoItemCellRenderer>() : nullptr)
        clipCell->SetData(clip, channel, number);
      ++number;
    }
  }
  // Fired once the new cells are in place; a broken channel template returns earlier, without the
  // transition.
  if (TransitionAnimator) TransitionAnimator->SetTrigger("AreaChange");
}

void VideoUIRenderer::BackToCategories() {
  if (!ChannelContainer) return;
  // Only children that carry a channel cell are destroyed, so anything else placed under the
  // container stays. The clip cells sit inside the channel cells and need no loop of their own.
  for (engine::Transform* child : ChannelContainer->GetTransform().Children())
    if (child->Object().GetComponent<VideoChannelCellRenderer>()) engine::Destroy(&child->Object());
}

}  // namespace vta
