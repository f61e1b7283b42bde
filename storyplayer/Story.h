#pragma once
// The root record of a story document, read with the engine's JSON utility.
//
// FIXME: only what the host hands over and the renderer's log line need is here (name, page count, the
// export facts); pages, elements and resources come with the story player's model.

#include <string>

#include "engine/io/Json.h"

namespace vta {

// How the story was exported: the exporter's version and the least level the story's logger shows
// (engine::LogLevel as an integer).
struct StoryExportSettings {
  std::string Version;
  int LogLevel = 0;

  VTA_FIELDS(Version, LogLevel)
};

class Story {
 public:
  // The host overwrites it with the English title before rendering.
  std::string Name;
  int NumberOfPages = 0;
  StoryExportSettings ExportSettings;

  VTA_FIELDS(Name, NumberOfPages, ExportSettings)
};

}  // namespace vta
