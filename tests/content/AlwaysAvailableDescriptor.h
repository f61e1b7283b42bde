#pragma once
// A descriptor of a module shipped with the app and open in every country.

#include <string>

#include "appbase/model/StaticContentInfo.h"

namespace vta::test {

inline StaticContentInfo AlwaysAvailableDescriptor(int id, ContentType type, const std::string& scene) {
  StaticContentInfo d;
  d.m_ContentID = id;
  d.m_ContentType = type;
  d.m_EntrySceneName = scene;
  d.m_AlwaysAvailable = true;
  return d;
}

}  // namespace vta::test
