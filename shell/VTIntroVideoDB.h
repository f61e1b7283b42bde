#pragma once
// The intro video of each language: lower-case language code -> video URL. Filled in the start-up scene;
// expected to hold an "en" entry.

#include <string>

#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

class VTIntroVideoDB : public VTDictionary<std::string, std::string> {
 public:
  using VTDictionary<std::string, std::string>::VTDictionary;
};

}  // namespace vta
