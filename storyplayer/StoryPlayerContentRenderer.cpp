/*
 * Starts the playing of a story and resolves the addresses of its resources. Render copies the
 * story, fills a fresh context from the settings, makes it current and only then dispatches the
 * load action, so whatever handles the action already sees the new context.
 */
#include "storyplayer/StoryPlayerContentRenderer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "storyplayer/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/StoryPlayerLogger.h"
#include "storyplayer/StoryPlayerDispatcher.h"

namespace vta {
namespace {

// Looks for a letter followed by letters, digits, '+', '-' or '.' up to the first colon. "data:x"
// has a scheme; "img/a:b.png" has none, because the slash comes before the colon.
bool HasScheme(const std::string& address) {
  const size_t colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
  return std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

void StoryPlayerContentRenderer::Render(const Story& story, const StoryPlaySettings& settings,
                                        const StoryProgress& progress) {
  engine::Log::Info(std::string("[StoryPlayer v") + RuntimeVersion + " -> rendering " + story.Name + " v" +
                    std::to_string(story.ExportSettings.Version) + "]");
  StoryPlayerLogger::SetLogMinimumLevel(story.ExportSettings.Debug ? LogLevel::Debug : LogLevel::Info);

  m_story = std::make_shared<const Story>(story);
  m_context = std::make_shared<StoryPlayContext>();
  m_context->Language = settings.Language;
  // A null handler leaves the default one the context was created with.
  if (settings.EventHandler) m_context->EventHandler = settings.EventHandler;
  m_context->MyOwnStorySettings = settings.MyOwnStorySettings;
  m_context->BaseURL = StoryBaseURL;
  if (DefaultDelegate) StoryPlayerDefaultDelegate::FillSlots(*m_context, DefaultDelegate);
  StoryPlayContext::SetCurrent(m_context);

  auto load = std::make_shared<STORYPLAYER_LOAD_STORY>(m_story, StoryInitialPageIndex, progress);
  StoryPlayerDispatcher::Instance().Dispatch(load);
}

std::string StoryPlayerContentRenderer::ResolveAddress(const std::string& baseURL, const std::string& address) {
  if (address.empty() || HasScheme(address) || baseURL.empty()) return address;
  // With the base "b", both "/a.png" and "a.png" become "b/a.png"; the base should therefore not
  // end in a slash.
  if (address.front() == '/') return baseURL + address;
  return baseURL + "/" + address;
}

}  // namespace vta
