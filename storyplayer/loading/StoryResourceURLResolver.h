#pragma once
// Turns the story document's resource addresses into absolute ones before anything loads. A relative
// address ("/...") is joined to the story's base address under the platform's bundle folder, lower-cased
// with its slashes removed and, for stories exported for a player that knows story GUIDs, prefixed with
// the story's GUID.

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "storyplayer/model/Story.h"

namespace vta {

namespace StoryResourceUtils {
bool IsRelativeResourceURL(std::string_view url);
bool IsValidResourceAbsoluteURL(std::string_view url);
}  // namespace StoryResourceUtils

class StoryResourceURLResolver : public engine::Component {
 public:
  // "/android", "/webgl" or "/ios" (every other platform).
  static std::string PlatformFolder();
  static bool ShouldPrependStoryGUIDToURLs(const Story& story);
  // Letters, digits, '-', '_' and single dots only: a name that stays inside the folder it is put in.
  static bool IsPlainName(std::string_view name);

  // Every resource of the story, in the order of its full resource list. A GUID that is not a plain name is
  // logged as an error and left out of the addresses.
  static void ResolveResourceURLs(const std::string& baseURL, Story& story);
  // One resource in place; an address that is neither relative nor a valid absolute one stays and is
  // logged as an error.
  static void ResolveResourceURL(const std::string& storyBaseURL, StoryResource& resource,
                                 const std::string& urlPrepend);
};

}  // namespace vta
