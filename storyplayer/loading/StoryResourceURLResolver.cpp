#include "storyplayer/loading/StoryResourceURLResolver.h"

#include <algorithm>
#include <cctype>

#include "engine/device/system/Application.h"
#include "storyplayer/cyos/StoryCustomization.h"
#include "storyplayer/player/StoryPlayerContentRenderer.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {

namespace StoryResourceUtils {

bool IsRelativeResourceURL(std::string_view url) { return !url.empty() && url.front() == '/'; }

bool IsValidResourceAbsoluteURL(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("file://") || url.starts_with("https://");
}

}  // namespace StoryResourceUtils

std::string StoryResourceURLResolver::PlatformFolder() {
  switch (engine::Application::Platform()) {
    case engine::RuntimePlatform::Android: return "/android";
    case engine::RuntimePlatform::WebGLPlayer: return "/webgl";
    default: return "/ios";
  }
}

bool StoryResourceURLResolver::ShouldPrependStoryGUIDToURLs(const Story& story) {
  return WasExportedForPlayerVersionEqualOrGreaterThan(story, StoryPlayerContentRenderer::VersionWhereStoryGUIDWasIntroduced);
}

void StoryResourceURLResolver::ResolveResourceURLs(const std::string& baseURL, Story& story) {
  const std::string prepend = ShouldPrependStoryGUIDToURLs(story) ? story.GUID : std::string();
  for (StoryResource* resource : GetAllResourcesInlcudingCustomizable(story))
    ResolveResourceURL(baseURL, *resource, prepend);
}

void StoryResourceURLResolver::ResolveResourceURL(const std::string& storyBaseURL, StoryResource& resource,
                                                  const std::string& urlPrepend) {
  if (resource.URL.empty()) return;
  if (StoryResourceUtils::IsRelativeResourceURL(resource.URL)) {
    std::string tail = "/" + urlPrepend;
    std::copy_if(resource.URL.begin(), resource.URL.end(), std::back_inserter(tail), [](char c) { return c != '/'; });
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    resource.URL = storyBaseURL + PlatformFolder() + tail;
    return;
  }
  if (!StoryResourceUtils::IsValidResourceAbsoluteURL(resource.URL))
    StoryPlayerLogger::LogError("Found image resource with invalid URL " + resource.ToString());
}

}  // namespace vta
