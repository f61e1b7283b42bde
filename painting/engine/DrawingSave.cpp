/*
 * Writes a drawing's files first and touches the list only after all writes succeed, so a failed
 * save pushes no older drawing out.
 */
#include "painting/engine/DrawingSave.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace VTPaintEngine {

std::string ChildFolder(const std::string& contentSavePath, const std::string& childID) {
  // No separator is added: "save/" and "7" give "save/7", so the save path must bring its own
  // slash.
  return contentSavePath + childID;
}

std::optional<std::string> SaveDrawingFiles(const std::string& childFolder, const std::string& drawingName,
                                            const std::vector<uint8_t>& picture, const std::vector<uint8_t>* photo,
                                            const RecordingData* recording, std::optional<DrawingPathList>& list) {
  const std::string jpg = childFolder + "/" + drawingName + ".jpg";
  try {
    engine::Files::CreateDirectories(childFolder);
    engine::Files::WriteAtomic(jpg, picture.data(), picture.size());
    if (photo) engine::Files::WriteAtomic(childFolder + "/" + drawingName + ".data", photo->data(), photo->size());
    // The recording chooses its own path, and an exception from it fails the whole save like the
    // other writes.
    if (recording) recording->Save();
  } catch (const std::exception& e) {
    engine::Log::Error("[Painting] Drawing " + drawingName + " could not be saved: " + e.what());
    return std::nullopt;
  }
  if (!list) list = DrawingPathList{};
  // Saving again under the same name moves the existing entry to the front instead of listing it
  // twice.
  list->PushFront(jpg, MAX_DRAWINGS, childFolder);
  return jpg;
}

}  // namespace VTPaintEngine
