#pragma once
// The app's database manager: the SQLite manager component holding the previous app generation's local
// database (accounts, children, settings, unlocked surprises), read once by the migration.

#include <string>

#include "services/migration/SQLiteDatabaseManager.h"

namespace vta {

class VontrelDatabaseManager : public SQLiteDatabaseManager {
 public:
  static constexpr const char* InternalDatabaseName = "InternalAppDb.bytes";

  // Where the database lies: the working copy in the persistent-data folder.
  std::string OldDatabasePath() const { return DatabasePath(); }
  // The internal persistent-data folder of the device joined with "InternalAppDb.bytes".
  std::string NewDatabasePath() const;

  // Moves the database into the internal storage (kept for that move; nothing calls it). Throws
  // std::logic_error when the database is already open; does nothing off Android.
  void InitializeInInternalStorage();
};

}  // namespace vta
