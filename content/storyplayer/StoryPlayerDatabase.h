#pragma once
// The reading progress of every story, kept in one plain JSON file, "story_player_db.json", in the
// internal persistent-data folder:
//   {"storyProgressMap": {"keys": [story ids], "values": [{"MilestonesReached": [{"PageIndex": 2}]}]}}
// A plain singleton made on first use; the file is read once then and written as a whole on every save. A
// file that cannot be read (a read error) stays as it is: nothing is saved over it in that run, and the next
// start reads it again (engine::SaveFile).

#include <memory>
#include <string>

#include "engine/io/Json.h"
#include "engine/io/SaveFile.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "storyplayer/navigation/StoryProgress.h"

namespace vta {

using StoryProgressMap = VTDictionary<std::string, StoryProgress>;

struct StoryPlayerDatabaseContent {
  StoryProgressMap storyProgressMap;

  VTA_FIELDS(storyProgressMap)
};

class StoryPlayerDatabase {
 public:
  static constexpr const char* FileName = "story_player_db.json";

  // Made, and its file read, on first use. Reset when the engine shuts down.
  static StoryPlayerDatabase& Instance();

  // The saved progress, or a new one whose milestone list is missing.
  StoryProgress LoadStoryProgress(const std::string& storyID) const;
  // Stores the progress under the id (replacing any earlier) and writes the whole file at once.
  void SaveStoryProgress(const std::string& storyID, const StoryProgress& progress);

  // The internal persistent-data folder joined with FileName.
  static std::string FilePath();
  const StoryPlayerDatabaseContent& Content() const { return m_content; }

 private:
  StoryPlayerDatabase();
  void Load();
  void Save();

  StoryPlayerDatabaseContent m_content;
  std::string m_path;
  engine::SaveFile m_file;
};

}  // namespace vta
