/*
 * Keeps the list of saved pictures in step with the files on disk and supplies the names for new
 * ones. The list travels as JSON text in the game data, and a picture's path is the key from which
 * its companion files are derived. Adding a picture may therefore delete files.
 */
#include "painting/engine/DrawingPathList.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace VTPaintEngine {

std::optional<DrawingPathList> DrawingPathList::FromGameData(const std::string& gameData) {
  if (gameData.empty()) return std::nullopt;
  DrawingPathList list;
  try {
    engine::JsonUtility::FromJsonOverwrite(gameData, list);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Drawing list in the game data is damaged: ") + e.what());
    // A partly filled list is discarded rather than returned.
    return std::nullopt;
  }
  return list;
}

std::string DrawingPathList::ToJson() const { return engine::JsonUtility::ToJson(*this); }

// The length check comes first because the subtraction would wrap on a shorter path. The match is
// case-sensitive, so ".JPG" does not count.
bool HasJpgExtension(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".jpg") == 0; }

std::string ReplaceJpg(const std::string& path, const std::string& extension) {
  if (!HasJpgExtension(path)) return path + "." + extension;
  // Cuts three letters and keeps the dot: "a/b.jpg" with "json" gives "a/b.json".
  return path.substr(0, path.size() - 3) + extension;
}

void DrawingPathList::PushFront(const std::string& picturePath, size_t maxDrawings, const std::string& childFolder) {
  auto it = std::find(Drawings.begin(), Drawings.end(), picturePath);
  if (it != Drawings.end()) Drawings.erase(it);
  Drawings.insert(Drawings.begin(), picturePath);
  if (Drawings.size() <= maxDrawings) return;
  // With a limit of 3, adding D to A, B, C gives D, A, B, C, and C at index 3 is dropped.
  const std::string dropped = Drawings[maxDrawings];
  for (const std::string& file : {dropped, ReplaceJpg(dropped, "json"), ReplaceJpg(dropped, "data")}) {
    if (!engine::Files::Exists(file)) continue;
    if (!engine::Files::ResolvesInside(childFolder, file)) {
      engine::Log::Warning("Drawing file " + file + " lies outside " + childFolder + "; it is not deleted");
      continue;
    }
    engine::Files::Delete(file);
  }
  Drawings.erase(Drawings.begin() + static_cast<std::ptrdiff_t>(maxDrawings));
}

double ToUnixTime(engine::DateTime time) {
  const auto ticks = (time - engine::DateTimes::UnixEpoch()).count();
  // A tick is 100 nanoseconds, so 15,000,000 ticks give 1.5 seconds.
  return static_cast<double>(ticks) / 1e7;
}

std::string NewDrawingName(const std::string& prefix) {
  char buf[64];
  // Ten digits before the point leave five after it, so names made within the same 10 microseconds
  // can be equal.
  std::snprintf(buf, sizeof buf, "%.15g", ToUnixTime(engine::DateTimes::Now()));
  return prefix + buf;
}

}  // namespace VTPaintEngine
