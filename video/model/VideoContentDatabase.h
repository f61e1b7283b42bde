#pragma once
// The video channel's progress file "VideoDb.json": how far each clip was watched and for how long. One
// file per device, in the parental dashboard's data folder, shared by every user and child.
//
//   VideoContentDatabase db(ContentManager::GetPersistentDir(ContentType::UserDashboard));
//   db.LoadOrCreateDatabase();
//   db.GetProgress("42").SeekTime;

#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/SaveFile.h"

namespace vta {

struct VideoProgress {
  // The clip's catalog id in decimal.
  std::string VideoId;
  // Playback position at the last save, as a fraction 0..1 of the clip's length.
  float SeekTime = 0;
  // Milliseconds of playback, summed over all saves (held at the largest int rather than wrapping).
  int WatchedTime = 0;
  VTA_FIELDS(VideoId, SeekTime, WatchedTime)
};

// The clips that have paid a child its star: each pays once per child, however often it is watched.
struct VideoStarsPaid {
  int ChildId = 0;
  std::vector<std::string> VideoIds;
  VTA_FIELDS(ChildId, VideoIds)
};

struct VideoProgressData {
  std::vector<VideoProgress> m_VideosProgress;
  std::vector<VideoStarsPaid> m_StarsPaid;
  VTA_FIELDS(m_VideosProgress, m_StarsPaid)
};

class VideoContentDatabase {
 public:
  static constexpr const char* FileName = "VideoDb.json";

  VideoContentDatabase() = default;
  explicit VideoContentDatabase(const std::string& folder);

  // Reads the file when there is one (a file gone meanwhile reads as no entries); otherwise starts empty
  // and writes the file at once. A file that is not progress is kept aside, logged, and replaced by an
  // empty one; one that cannot be read at all (a read error) stays as it is: no save of this run replaces
  // it, and the next start reads it again (engine::SaveFile).
  void LoadOrCreateDatabase();
  // The last entry with that id; when there is none, a new entry {id, 0, 0} is appended in memory (it
  // reaches the file with the next save).
  VideoProgress& GetProgress(const std::string& id);
  // Whether the clip may pay the child its star: true the first time for that child (noted in memory; it
  // reaches the file with the next save), false ever after.
  bool PayStarOnce(int childId, const std::string& videoId);
  // Writes the whole list; a failed write is logged and leaves the previous file as it was.
  void SaveToDisk();

  VideoProgressData Data;
  std::string StoragePath;

 private:
  engine::SaveFile m_File;
};

}  // namespace vta
