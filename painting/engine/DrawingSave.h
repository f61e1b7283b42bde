#pragma once
// Writing one drawing's files into the child's folder and putting its picture at the front of the list of
// drawings: <ContentSavePath><ChildID>/<name>.jpg, the photo beside it as ".data" (photo drawings), and
// the stroke recording at its own path.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "painting/engine/DrawingPathList.h"
#include "painting/engine/PaintRecording.h"

namespace VTPaintEngine {

inline constexpr size_t MAX_DRAWINGS = 3;

// The child's folder: the content save path followed directly by the child id.
std::string ChildFolder(const std::string& contentSavePath, const std::string& childID);

// Writes the files (each through a temporary file, so a failed write keeps the file that was there) and
// moves the picture to the front of `list`, made when absent; the drawing pushed past MAX_DRAWINGS loses its
// files. Returns the picture's path, or nothing (logged, the list untouched) when a file could not be
// written.
std::optional<std::string> SaveDrawingFiles(const std::string& childFolder, const std::string& drawingName,
                                            const std::vector<uint8_t>& picture, const std::vector<uint8_t>* photo,
                                            const RecordingData* recording, std::optional<DrawingPathList>& list);

}  // namespace VTPaintEngine
