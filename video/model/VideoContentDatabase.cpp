#include "video/model/VideoContentDatabase.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace vta {

VideoContentDatabase::VideoContentDatabase(const std::string& folder)
    : StoragePath(engine::Files::Combine(folder, FileName)) {}

void VideoContentDatabase::LoadOrCreateDatabase() {
  if (!engine::Files::Exists(StoragePath)) {
    Data = {};
    SaveToDisk();
    return;
  }
  std::string error;
  std::optional<std::string> text = engine::Files::ReadText(StoragePath, &error);
  if (!text && !error.empty()) {
    // Not readable now (no permission, a folder in its place): keep what is there untouched.
    engine::Log::Error("[VideoContentDatabase] Cannot read " + StoragePath + ": " + error);
    Data = {};
    return;
  }
  try {
    Data = engine::JsonUtility::FromJson<VideoProgressData>(text ? *text : std::string("{}"));
  } catch (const std::exception& e) {
    std::string kept = engine::Files::KeepAside(StoragePath, ".broken");
    engine::Log::Error("[VideoContentDatabase] " + StoragePath + " is not a progress file (" + e.what() +
                       "); kept as " + (kept.empty() ? std::string("<not moved>") : kept));
    Data = {};
    if (!kept.empty()) SaveToDisk();
  }
}

VideoProgress& VideoContentDatabase::GetProgress(const std::string& id) {
  for (auto it = Data.m_VideosProgress.rbegin(); it != Data.m_VideosProgress.rend(); ++it)
    if (it->VideoId == id) return *it;
  Data.m_VideosProgress.push_back(VideoProgress{id, 0, 0});
  return Data.m_VideosProgress.back();
}

void VideoContentDatabase::SaveToDisk() {
  try {
    engine::Files::CreateDirectories(engine::Files::Directory(StoragePath));
    engine::Files::WriteAtomic(StoragePath, engine::JsonUtility::ToJson(Data));
  } catch (const std::exception& e) {
    engine::Log::Error("[VideoContentDatabase] Cannot write " + StoragePath + ": " + e.what());
  }
}

}  // namespace vta
