/*
 * Holds watch progress and paid stars in Data and mirrors them to one JSON file.
 * LoadOrCreateDatabase fills Data, GetProgress and PayStarOnce change it in memory only, and
 * SaveToDisk writes all of it, so a change not followed by a save is lost.
 */
#include "video/model/VideoContentDatabase.h"

#include <algorithm>
#include <exception>

#include "engine/io/Files.h"

namespace vta {

VideoContentDatabase::VideoContentDatabase(const std::string& folder)
    : StoragePath(engine::Files::Combine(folder, FileName)), m_File(StoragePath, "[VideoContentDatabase]") {}

void VideoContentDatabase::LoadOrCreateDatabase() {
  // StoragePath is public and can differ from the path m_File was made with, so the file is bound
  // again on a mismatch.
  if (m_File.Path() != StoragePath) m_File = engine::SaveFile(StoragePath, "[VideoContentDatabase]");
  Data = {};
  if (!engine::Files::Exists(StoragePath)) {
    SaveToDisk();
    return;
  }
  // A file that cannot be read now stays untouched until a save moves it aside.
  const std::optional<std::string> text = m_File.Read();
  if (!text) return;
  try {
    Data = engine::JsonUtility::FromJson<VideoProgressData>(*text);
  } catch (const std::exception& e) {
    Data = {};
    if (!m_File.SetAside(".broken", std::string("not a progress file: ") + e.what()).empty()) SaveToDisk();
  }
}

// The reference points into the vector: a later call that appends an entry can leave it dangling,
// so use it before asking for another id.
VideoProgress& VideoContentDatabase::GetProgress(const std::string& id) {
  for (auto it = Data.m_VideosProgress.rbegin(); it != Data.m_VideosProgress.rend(); ++it)
    if (it->VideoId == id) return *it;
  Data.m_VideosProgress.push_back(VideoProgress{id, 0, 0});
  return Data.m_VideosProgress.back();
}

bool VideoContentDatabase::PayStarOnce(int childId, const std::string& videoId) {
  auto child = std::find_if(Data.m_StarsPaid.begin(), Data.m_StarsPaid.end(),
                            [&](const VideoStarsPaid& paid) { return paid.ChildId == childId; });
  // Inserting can move the elements, so the iterator is taken from insert's result.
  if (child == Data.m_StarsPaid.end()) child = Data.m_StarsPaid.insert(Data.m_StarsPaid.end(), VideoStarsPaid{childId, {}});
  if (std::find(child->VideoIds.begin(), child->VideoIds.end(), videoId) != child->VideoIds.end()) return false;
  child->VideoIds.push_back(videoId);
  return true;
}

void VideoContentDatabase::SaveToDisk() {
  if (m_File.Path() != StoragePath) m_File = engine::SaveFile(StoragePath, "[VideoContentDatabase]");
  engine::Files::CreateDirectories(engine::Files::Directory(StoragePath));
  m_File.Write(engine::JsonUtility::ToJson(Data));
}

}  // namespace vta
