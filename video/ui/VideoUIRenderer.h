#pragma once
// The video channel's screens: the channel grid (category buttons, then a category's channels with their
// clip cells) and the player, switched by the video store's events.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace engine {
class Animator;
}

namespace vta {

class VideoUIRenderer : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  // The grid appears this long after the store opened or a clip closed.
  static constexpr float ChannelsWaitTime = 1.0f;

  // Set in the scene. Bool "Player_ON".
  engine::Ref<engine::Animator> Video2DAnimator;
  engine::Ref<engine::SceneObject> VideoPlayerUI;
  engine::Ref<engine::SceneObject> TimelineContainer;
  engine::Ref<engine::SceneObject> ControlsContainer;
  engine::Ref<engine::SceneObject> Video2DTarget;
  engine::Ref<engine::SceneObject> Video3DTarget;
  engine::Ref<engine::SceneObject> MainMenu;
  engine::Ref<engine::Animator> MainMenuAnimator;
  engine::Ref<engine::SceneObject> MainMenuBackButton;
  engine::Ref<engine::SceneObject> MasterBackground;
  // Template paths of the channel cell, the clip cell and the category button.
  std::string ChannelTemplate;
  std::string VideoCellTemplate;
  engine::Ref<engine::SceneObject> ChannelContainer;
  // Trigger "AreaChange".
  engine::Ref<engine::Animator> TransitionAnimator;
  std::string CategoryTemplate;
  engine::Ref<engine::SceneObject> CategoriesParent;

  // Run time.
  std::shared_ptr<VideoServiceContext> Context;
  VideoOpeningContext OpeningContext = VideoOpeningContext::Catalog;

  void Refresh(Flux::EventPtr refreshEvent) override;

  // The action of each category button: the category's channels, each with its clip cells.
  void SelectChannel(std::shared_ptr<CatalogContainer> category);
  // The grid's back control: removes every channel cell.
  void BackToCategories();

 private:
  void BuildCategories();
  void ShowGrid();
};

}  // namespace vta
