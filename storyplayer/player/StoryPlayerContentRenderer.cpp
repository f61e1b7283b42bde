/*
 * Prepares a play from a story and the host's settings, then hands it to the dispatcher. The
 * context has to be complete and current before the load action goes out, because the rest of the
 * player reads language, callbacks and delegates through StoryPlayContext::Current.
 */
#include "storyplayer/player/StoryPlayerContentRenderer.h"

#include "engine/core/Log.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/loading/StoryResourceURLResolver.h"

namespace vta {

void StoryPlayerContentRenderer::Render(const Story& story, const StoryPlaySettings& settings,
                                        const StoryProgress& progress) {
  engine::Log::Info(std::string("[StoryPlayer v") + RuntimeVersion + " -> rendering " + story.Name + " v" +
                    std::to_string(story.ExportSettings.Version) + "]");
  StoryPlayerLogger::SetLogMinimumLevel(story.ExportSettings.Debug ? LogLevel::Debug : LogLevel::Info);

  // Every resource address is made absolute before anything loads.
  auto resolved = std::make_shared<Story>(story);
  // The resolver changes the story it is given, so it works on the copy and the caller's story
  // keeps its addresses.
  StoryResourceURLResolver::ResolveResourceURLs(StoryBaseURL, *resolved);
  m_story = std::move(resolved);
  // A new object for each Render; code still holding the previous context goes on seeing the
  // previous play's values.
  m_context = std::make_shared<StoryPlayContext>();
  m_context->Language = settings.Language;
  // A null handler leaves the one the new context made for itself. Null choices are treated the
  // same way below.
  if (settings.EventHandler) m_context->EventHandler = settings.EventHandler;
  m_context->MyOwnStorySettings = settings.MyOwnStorySettings;
  if (const auto& own = settings.MyOwnStorySettings) {
    if (own->ChoicesMade) m_context->MyOwnStory.ChoicesMade = own->ChoicesMade;
    if (story.Type == StoryType::CreateYourOwn) m_context->MyOwnStory.CurrentPerspective = own->Perspective;
    m_context->MyOwnStory.Avatar = own->MyAvatar;
    m_context->MyOwnStory.Surprise = own->MySurprise;
  }
  m_context->BaseURL = StoryBaseURL;
  // A create-your-own story without its own delegate falls back to DefaultDelegate. If that is
  // null too, the slots keep the delegate set by the context's constructor.
  const auto& delegate =
      story.Type == StoryType::CreateYourOwn && CreateYourOwnDelegate ? CreateYourOwnDelegate : DefaultDelegate;
  if (delegate) StoryPlayerDefaultDelegate::FillSlots(*m_context, delegate);
  StoryPlayContext::SetCurrent(m_context);

  auto load = std::make_shared<STORYPLAYER_LOAD_STORY>(m_story, StoryInitialPageIndex, progress);
  StoryPlayerDispatcher::Instance().Dispatch(load);
}

}  // namespace vta
