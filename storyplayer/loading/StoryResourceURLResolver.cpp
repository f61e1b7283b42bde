/*
 * Rewrites a story's resource addresses in place, once its document has been read and before the
 * loaders use them. ResolveResourceURLs settles which GUID prefix applies to the whole story, then
 * hands the resources one by one to ResolveResourceURL. A resolved address begins with the base
 * address, so if that does not begin with a slash a second pass leaves it as it is.
 */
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

bool StoryResourceURLResolver::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The parameter is unsigned char because isalnum is undefined for negative values, which bytes
  // of non-ASCII text can have as plain char.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.';
  }) && name.find("..") == std::string_view::npos;
}

void StoryResourceURLResolver::ResolveResourceURLs(const std::string& baseURL, Story& story) {
  std::string prepend = ShouldPrependStoryGUIDToURLs(story) ? story.GUID : std::string();
  // The GUID becomes part of every bundle's path: one that could leave the story's folder ("../") is not used.
  if (!prepend.empty() && !IsPlainName(prepend)) {
    StoryPlayerLogger::LogError("The story's GUID \"" + prepend + "\" is not a plain name; its resources are looked up without it");
    prepend.clear();
  }
  for (StoryResource* resource : GetAllResourcesInlcudingCustomizable(story))
    ResolveResourceURL(baseURL, *resource, prepend);
}

void StoryResourceURLResolver::ResolveResourceURL(const std::string& storyBaseURL, StoryResource& resource,
                                                  const std::string& urlPrepend) {
  // An empty address means the record names no resource, so it is neither joined nor logged.
  if (resource.URL.empty()) return;
  if (StoryResourceUtils::IsRelativeResourceURL(resource.URL)) {
    // The prefix is joined without a separator. With GUID "Ab1", address "/Pages/Cat" and the
    // Android folder, tail becomes "/Ab1PagesCat", then "/ab1pagescat", and the result is the base
    // address + "/android/ab1pagescat".
    std::string tail = "/" + urlPrepend;
    std::copy_if(resource.URL.begin(), resource.URL.end(), std::back_inserter(tail), [](char c) { return c != '/'; });
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The base address is added after the lower-casing, so its own case is kept.
    resource.URL = storyBaseURL + PlatformFolder() + tail;
    return;
  }
  if (!StoryResourceUtils::IsValidResourceAbsoluteURL(resource.URL))
    StoryPlayerLogger::LogError("Found image resource with invalid URL " + resource.ToString());
}

}  // namespace vta
