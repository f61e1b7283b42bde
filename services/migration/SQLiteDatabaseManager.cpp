/*
 * Keeps one SQLite connection for a component and runs statements on it. Awake looks for the
 * working copy, writes it from the shipped asset if it is absent, and opens it; OnDestroy and the
 * destructor close it. m_db is the shared state: null means closed, and Query then refuses to run.
 * Execute, and through it the transaction calls, goes through Query, which prepares, binds and
 * steps a statement and hands result rows to the callback as an SqlRow.
 */
#include "services/migration/SQLiteDatabaseManager.h"

#include <sqlite3.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/util/Utf8.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

namespace vta {

int SqlRow::ColumnCount() const { return sqlite3_column_count(m_statement); }

std::string SqlRow::ColumnName(int column) const {
  const char* name = sqlite3_column_name(m_statement, column);
  return name ? name : "";
}

bool SqlRow::IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

// A NULL column reads as 0 here and in GetInt; IsNull tells it from a stored 0.
int64_t SqlRow::GetInt64(int column) const { return sqlite3_column_int64(m_statement, column); }

int SqlRow::GetInt(int column) const { return sqlite3_column_int(m_statement, column); }

std::string SqlRow::GetText(int column) const {
  // The text is fetched before its length is asked for: this call may convert the value to UTF-8,
  // and the byte count must be that of the converted text.
  const unsigned char* text = sqlite3_column_text(m_statement, column);
  if (!text) return {};
  // Old databases may hold text in other encodings: what is read from here on is valid UTF-8.
  return engine::Utf8::MakeValid(std::string_view(reinterpret_cast<const char*>(text),
                                                  static_cast<size_t>(sqlite3_column_bytes(m_statement, column))));
}

SQLiteDatabaseManager::~SQLiteDatabaseManager() { Close(); }

void SQLiteDatabaseManager::Awake() { OpenWorkingCopy(); }

void SQLiteDatabaseManager::OnDestroy() { Close(); }

std::string SQLiteDatabaseManager::WorkingFileName() const {
  if (!WorkingName.empty()) return WorkingName;
  // The default asset "Database/VTADatabase" gives "VTADatabase.bytes".
  return engine::Files::FileName(DatabaseAsset) + ".bytes";
}

std::string SQLiteDatabaseManager::DatabasePath() const {
  return engine::Files::Combine(engine::Application::PersistentDataPath(), WorkingFileName());
}

void SQLiteDatabaseManager::OpenWorkingCopy() {
  const std::string path = DatabasePath();
  if (!engine::Files::Exists(path)) {
    auto shipped = DatabaseAsset.empty() ? std::nullopt : engine::Resources::LoadBytes(DatabaseAsset);
    if (!shipped) {
      // A fresh installation: nothing to read.
      engine::Log::Info("[Database] No database at " + path + " and no shipped database " + DatabaseAsset);
      return;
    }
    // The copy is written atomically because the Exists test above would take a half-written file
    // for a finished database on the next start.
    engine::Files::WriteAtomic(path, shipped->data(), shipped->size());
  }
  Open(path);
}

bool SQLiteDatabaseManager::Open(const std::string& path, bool create) {
  Close();
  // Without the create flag a missing file is an error instead of a new, empty database.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
  if (create) flags |= SQLITE_OPEN_CREATE;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    engine::Log::Warning("[Database] Could not open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    // SQLite usually hands out a handle even when opening fails, so that it can carry the message,
    // and that handle has to be closed too.
    if (db) sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 1000);
  m_db = db;
  m_openPath = path;
  return true;
}

void SQLiteDatabaseManager::Close() {
  // With statements not yet finalized, sqlite3_close_v2 puts off the release until the last one is
  // gone instead of refusing. Clearing m_db makes a second Close do nothing.
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
  m_openPath.clear();
}

bool SQLiteDatabaseManager::Query(const std::string& sql, const std::vector<SqlValue>& params,
                                  const RowCallback& onRow) const {
  if (!m_db) {
    engine::Log::Warning("[Database] No database open for: " + sql);
    return false;
  }
  if (TraceStatements) engine::Log::Info("[Database] " + sql);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    engine::Log::Warning("[Database] " + std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
    return false;
  }
  // Finalized on every way out, also when a row callback throws.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(raw, &sqlite3_finalize);
  sqlite3_stmt* statement = owned.get();
  // A parameter left unbound would silently count as NULL, and `ParentID = NULL` matches no row,
  // so a mismatch ends the call before the statement runs.
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement)) {
    engine::Log::Warning("[Database] Wrong number of values for: " + sql);
    return false;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const SqlValue& value = params[i];
    if (std::holds_alternative<int64_t>(value)) {
      sqlite3_bind_int64(statement, index, std::get<int64_t>(value));
    } else if (std::holds_alternative<double>(value)) {
      sqlite3_bind_double(statement, index, std::get<double>(value));
    } else if (std::holds_alternative<std::string>(value)) {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(statement, index);
    }
  }
  bool ok = true;
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      if (onRow) onRow(SqlRow(statement));
      continue;
    }
    // Rows stepped before an error have already reached the callback, so a false result does not
    // mean that nothing was delivered.
    if (rc != SQLITE_DONE) {
      engine::Log::Warning("[Database] " + std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
      ok = false;
    }
    break;
  }
  return ok;
}

bool SQLiteDatabaseManager::Execute(const std::string& sql, const std::vector<SqlValue>& params) const {
  return Query(sql, params, {});
}

}  // namespace vta
