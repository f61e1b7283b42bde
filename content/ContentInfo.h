#pragma once
// The run-time record of one content module, as the navigation actions carry it.
//
// FIXME: only the identity of a module so far; the content registry completes the record (bundles,
// versions, state, payload, ...) in this file.

#include <string>

#include "content/ContentType.h"

namespace vta {

class ContentInfo {
 public:
  int ContentID = 0;
  vta::ContentType ContentType = vta::ContentType::PlayRoom;
  // The scene opened when no other scene is named.
  std::string EntrySceneName;
};

}  // namespace vta
