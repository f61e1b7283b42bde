#pragma once
// The painting activities' game data: the full paths of the child's saved pictures (".jpg"), newest first,
// at most a few. The play room shows them and reopens one by its path. Beside each picture lie its stroke
// recording (".json") and, for photo drawings, the bare photo (".data").

#include <optional>
#include <string>
#include <vector>

#include "engine/util/DateTime.h"

namespace VTPaintEngine {

struct DrawingPathList {
  std::vector<std::string> Drawings;

  template <class V>
  void Fields(V& v) {
    v("Drawings", Drawings);
  }

  // The list in game data; none for null or empty text, and none (logged) for text that is not a list.
  static std::optional<DrawingPathList> FromGameData(const std::string& gameData);
  std::string ToJson() const;

  // Puts `picturePath` at the front (moving it when it is listed already). When the list then holds more
  // than `maxDrawings`, the entry at that position goes with its picture, recording and photo files; files
  // are deleted only inside `childFolder`, so a damaged list cannot remove anything else.
  void PushFront(const std::string& picturePath, size_t maxDrawings, const std::string& childFolder);
};

// Whether `path` ends in the extension ".jpg".
bool HasJpgExtension(const std::string& path);
// `path` with its ".jpg" extension replaced by `extension` ("json", "data"); a path without that extension
// gets the new one appended. Only the extension changes: a "jpg" elsewhere in the path stays.
std::string ReplaceJpg(const std::string& path, const std::string& extension);

// Seconds from 1970-01-01 to `time`, with the fraction.
double ToUnixTime(engine::DateTime time);
// `prefix` followed by the seconds since 1970 of the device clock in the general number format (up to 15
// significant digits): "FP_1718000000.12346".
std::string NewDrawingName(const std::string& prefix);

}  // namespace VTPaintEngine
