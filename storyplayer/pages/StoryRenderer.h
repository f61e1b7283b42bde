#pragma once
// The story scene's renderer of the navigation state: the shared buttons and the story music when the
// first page is awaited, the loading screen while a page loads, and, once the loading screen fully hides
// the change, the new page in place of the old one. The back key leaves the story.

#include <optional>

#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storyplayer/loading/StoryPageLoading.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StorySharedElements.h"

namespace engine {
class RectTransform;
}

namespace vta {

class StoryAudioResourcePlayer;
class StoryPageLoadingRenderer;
class StoryPageRenderer;

class StoryRenderer : public Flux::FluxStoreRenderer<StoryNavigationStore>, public IStoryLoadingScreenState {
 public:
  StoryPageLoadingRenderer* LoadingRenderer = nullptr;
  engine::RectTransform* PageRendererContainer = nullptr;
  // Where a page's shared buttons go, in front of any game (none: on the page itself).
  engine::RectTransform* NavigationContainer = nullptr;
  StoryAudioResourcePlayer* BackgroundMusicPlayer = nullptr;
  std::optional<StorySharedElements> SharedElements;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void Update() override;
  bool IsLoadingScreenFullyVisible() const override;

  StoryPageRenderer* CurrentPageRenderer() const { return m_page.Get(); }

 private:
  engine::Routine WaitForLoadingScreen();
  engine::Routine PageTask(int pageIndex);
  void PlayStoryMusic();

  engine::TaskHandle m_stateTask;
  engine::Ref<StoryPageRenderer> m_page;
  int m_lastPageIndex = -1;
  std::optional<StoryNavigationStore::State> m_lastState;
};

}  // namespace vta
