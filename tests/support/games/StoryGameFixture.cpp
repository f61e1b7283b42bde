/*
 * Sets up a story page with a real stage and hosts one game at a time on it. Host fills the
 * section's pictures, attaches the game to the page and ticks a frame; the actions the game hands
 * back go into `performed`. Leave undoes this.
 */
#include "tests/support/games/StoryGameFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/media/images/Sprite.h"
#include "storygames/StoryGamesRegistration.h"
#include "storygames/kit/GameSprites.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/pages/StoryPageLoadingRenderer.h"
#include "storyplayer/pages/StoryStage.h"
#include "tests/support/UiDriver.h"

namespace vta::test {

void StoryGameFixture::SetUp() {
  EngineFixture::SetUp();
  // The story scene's own stage: its cameras and canvases, as a game page has them.
  const StoryStage stage = BuildStoryStage(nullptr);
  camera = stage.MainCamera;
  // A page is shown: the loading screen is gone.
  stage.Loading->LoadingContainer->SetActive(false);
  EnsureEventSystem();
  RegisterStoryGames(Eng().Scenes(), Eng().Templates());
  page = engine::SceneObject::Create("Page");
  m_host = page->AddComponent<engine::Component>();
}

void StoryGameFixture::TearDown() {
  // The dispatcher is a singleton that was given the address of a member, so the recorder is
  // withdrawn before the fixture goes.
  if (m_recording) StoryPlayerDispatcher::Instance().UnregisterStore(&recorder);
  m_recording = false;
  EngineFixture::TearDown();
}

void StoryGameFixture::RecordActions() {
  if (!m_recording) StoryPlayerDispatcher::Instance().RegisterStore(&recorder);
  m_recording = true;
}

void StoryGameFixture::LoadPictures(IStoryGame& section, float width, float height) {
  int shade = 40;
  for (StoryImageResource* image : section.ImageResources()) {
    if (image->IsEmpty()) continue;
    // Gives successive pictures different reds: 77, 114, 151, and after 225 it wraps to 6.
    shade = (shade + 37) % 256;
    image->Sprites = {MakeSolidSprite({static_cast<uint8_t>(shade), 100, 50, 255}, width, height)};
  }
}

HostedStoryGame StoryGameFixture::Host(IStoryGame& section, bool loadPictures) {
  if (loadPictures) LoadPictures(section);
  game = HostStoryGame(*m_host, section, &page->GetTransform(),
                       [this](const StoryAction& action) { performed.push_back(action.Type); });
  TickFrames(1);
  return game;
}

void StoryGameFixture::Leave() {
  if (game.Root) engine::Destroy(game.Root);
  // Drops the handle, so a second Leave destroys nothing.
  game = {};
  TickFrames(1);
}

}  // namespace vta::test
