#pragma once
// A story page hosting a mini-game in a test: a fresh engine with the story scene's stage (its
// orthographic main camera of half height 5 on the 1920 x 1080 screen), the games registered, and a page
// whose end-of-game reactions are recorded instead of performed.

#include <memory>
#include <string>
#include <vector>

#include "storyplayer/games/StoryGameHost.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace vta::test {

class StoryGameFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Hosts the section on the page (after LoadPictures, when asked) and lets the game's renderers start.
  HostedStoryGame Host(IStoryGame& section, bool loadPictures = true);
  // Destroys the hosted game at the end of this frame.
  void Leave();
  // Fills every image with a URL as the page loader would: one picture of the given size.
  static void LoadPictures(IStoryGame& section, float width = 2, float height = 0.5f);
  // From now on every action dispatched on the story player's dispatcher is kept in `recorder`.
  void RecordActions();

  engine::Camera* camera = nullptr;
  engine::SceneObject* page = nullptr;
  HostedStoryGame game;
  std::vector<StoryActionType> performed;
  ActionRecorder recorder;

 private:
  engine::Component* m_host = nullptr;
  bool m_recording = false;
};

}  // namespace vta::test
