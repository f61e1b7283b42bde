#pragma once
// The story player's entry component in the story scene. The host sets the first page and the base
// address, then calls Render; loading goes on in the story player's frame loop.

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/player/StoryPlaySettings.h"
#include "storyplayer/navigation/StoryProgress.h"

namespace vta {

class StoryPlayerContentRenderer : public engine::Component {
 public:
  // The story player's own version, shown when a story is rendered.
  static constexpr const char* RuntimeVersion = "2.0.4";
  // Stories exported for this player version or later carry their GUID in resource addresses.
  static constexpr SemanticVersion VersionWhereStoryGUIDWasIntroduced{1, 0, 11};

  // The page to open first.
  int StoryInitialPageIndex = 0;
  // The base address against which relative resource addresses of the story are resolved.
  std::string StoryBaseURL;
  // The delegate of ordinary stories; every slot of the play context is set to it.
  std::shared_ptr<StoryPlayerDefaultDelegate> DefaultDelegate = std::make_shared<StoryPlayerDefaultDelegate>();
  // The delegate of create-your-own stories (the default one serves when none is set).
  std::shared_ptr<StoryPlayerDefaultDelegate> CreateYourOwnDelegate;

  // Logs the start, applies the story's log level, builds the play context and makes it current, and
  // dispatches the load-story action with the story, StoryInitialPageIndex and the progress. Returns at once.
  virtual void Render(const Story& story, const StoryPlaySettings& settings, const StoryProgress& progress);

  // The story being played and its context; null / default before the first Render.
  const std::shared_ptr<Story>& CurrentStory() const { return m_story; }
  const StoryPlayContext& PlayContext() const { return *m_context; }

 private:
  std::shared_ptr<Story> m_story;
  std::shared_ptr<StoryPlayContext> m_context = std::make_shared<StoryPlayContext>();
};

}  // namespace vta
