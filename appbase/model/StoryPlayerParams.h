#pragma once
// The payload that opens the story module; the play room builds it from a catalog item.

#include <string>

namespace vta {

class StoryPlayerParams {
 public:
  // Address of the story document (JSON).
  std::string StoryURL;
  // Id under which the story's progress is saved (the catalog item's server id as decimal text).
  std::string StoryID;
  // Page to start on.
  int SceneIndex = 0;
  // English title; becomes the story's name.
  std::string EnglishTitle;
};

}  // namespace vta
