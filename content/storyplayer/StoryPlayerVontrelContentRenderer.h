#pragma once
// The host side of the story module's scene: takes the story parameters the module was opened with, fetches
// the story document through the resource cache, hands it to the story player with the user's language and
// the saved reading progress, saves the progress when the reader leaves and closes the module.

#include <optional>
#include <string>

#include "appbase/model/StoryPlayerParams.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/model/StoryLanguage.h"
#include "storyplayer/player/StoryPlaySettings.h"
#include "storyplayer/player/StoryPlayerContentRenderer.h"

namespace vta {

class Locale;

class StoryPlayerVontrelContentRenderer : public engine::Component {
 public:
  // The story player's entry component in the same scene (set by the scene builder).
  engine::Ref<vta::StoryPlayerContentRenderer> StoryPlayerContentRenderer;
  // The parameters taken at start; none when the module was opened without story parameters.
  std::optional<StoryPlayerParams> m_Params;
  // The module was already closed once.
  bool m_WasBackButtonPressed = false;

  void Start() override;

  // Takes the payload and loads its story; run when the component starts.
  virtual engine::Routine StartRoutine();
  // The settings a play starts with: the current user's language and the host's callbacks.
  virtual StoryPlaySettings BuidStoryPlaySettings(const Story& story);
  // The first call closes the module with no game data; later calls do nothing.
  virtual void UserFinishedStory();

  // The story language of a locale's language code (letter case ignored); English for any other.
  static StoryLanguage GetStoryLanguageFromLocale(const Locale& locale);
  static StoryLanguage GetStoryLanguageFromCode(const std::string& languageCode);
  // The story's base address: the address in its absolute form without query, fragment, last path segment
  // and the slash before it ("http://h/books/moon/story.json?v=2" -> "http://h/books/moon").
  static std::string GetParentUriString(const std::string& address);

  // The exit watch is running.
  bool IsWatchingExit() const { return m_exitWatch.IsRunning(); }

 private:
  void LoadStory();
  void OnStoryLoaded(const std::string& text);
  void OnStoryFailed();
  engine::Routine ExitWatch();

  engine::TaskHandle m_exitWatch;
};

}  // namespace vta
