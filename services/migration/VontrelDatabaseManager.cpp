/*
 * Moves the working copy of the database into the device's internal storage on Android and opens
 * it there, which has to happen before any database is open.
 */
#include "services/migration/VontrelDatabaseManager.h"

#include <stdexcept>

#include "appbase/DeviceUtils.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"

namespace vta {

std::string VontrelDatabaseManager::NewDatabasePath() const {
  return engine::Files::Combine(DeviceUtils::PersistentInternalDataPath(), InternalDatabaseName);
}

void VontrelDatabaseManager::InitializeInInternalStorage() {
  if (IsOpen())
    throw std::logic_error("[Database] The database is already open: it is too late to move it to the internal storage");
  if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
  const std::string oldPath = OldDatabasePath();
  const std::string newPath = NewDatabasePath();
  if (engine::Files::Exists(oldPath)) {
    auto bytes = engine::Files::ReadBytes(oldPath);
    if (!bytes) throw std::runtime_error("[Database] Could not read " + oldPath);
    engine::Files::CreateDirectories(engine::Files::Directory(newPath));
    // The old file goes only once the copy is whole.
    engine::Files::WriteAtomic(newPath, bytes->data(), bytes->size());
    engine::Files::Delete(oldPath);
  }
  // Reached without an old file too, so a database moved on an earlier run is opened again. If
  // neither file exists, Open fails and the manager stays closed.
  Open(newPath);
}

}  // namespace vta
