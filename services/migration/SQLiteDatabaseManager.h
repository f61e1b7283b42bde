#pragma once
// The database manager component of the app's SQLite layer. When the component is created it opens its
// database file: the file lies in the persistent-data folder under the working name (the file name of the
// shipped database asset followed by ".bytes", or WorkingName when set) and is copied from the shipped
// asset when it does not exist yet. Without the file and without an asset nothing is opened, and every
// statement then fails (returns false) without creating a file.
//
// Statements take their values only as bound parameters ("?" in the text); a statement that fails logs a
// warning and reports false, so a caller reads "nothing" from a missing table or a damaged file.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/SceneObject.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vta {

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

// One row of a running query; valid only inside the row callback.
class SqlRow {
 public:
  explicit SqlRow(sqlite3_stmt* statement) : m_statement(statement) {}
  int ColumnCount() const;
  std::string ColumnName(int column) const;
  bool IsNull(int column) const;
  int64_t GetInt64(int column) const;
  int GetInt(int column) const;
  // NULL reads as ""; bytes that are not valid UTF-8 read as U+FFFD.
  std::string GetText(int column) const;

 private:
  sqlite3_stmt* m_statement;
};

class SQLiteDatabaseManager : public engine::Component {
 public:
  // Resource path of the shipped database (under the app's data folder); its file name names the working
  // copy.
  std::string DatabaseAsset = "Database/VTADatabase";
  // Overrides the working file name when not empty.
  std::string WorkingName;
  // Logs every statement text (never the bound values).
  bool TraceStatements = false;

  ~SQLiteDatabaseManager() override;

  void Awake() override;
  void OnDestroy() override;

  // The working file name and its full path in the persistent-data folder.
  std::string WorkingFileName() const;
  std::string DatabasePath() const;

  // Opens the file at `path` (closing an open one first). The file must exist unless `create`.
  bool Open(const std::string& path, bool create = false);
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  const std::string& OpenPath() const { return m_openPath; }

  using RowCallback = std::function<void(const SqlRow&)>;
  // Runs one statement with its bound values; `onRow` (may be empty) sees each result row. False when the
  // database is not open or the statement fails.
  bool Query(const std::string& sql, const std::vector<SqlValue>& params, const RowCallback& onRow) const;
  bool Execute(const std::string& sql, const std::vector<SqlValue>& params = {}) const;

  bool BeginTransaction() const { return Execute("BEGIN TRANSACTION"); }
  bool Commit() const { return Execute("COMMIT"); }
  bool Rollback() const { return Execute("ROLLBACK"); }

 protected:
  // Opens the working copy, copying the shipped asset first when there is no file.
  void OpenWorkingCopy();

 private:
  sqlite3* m_db = nullptr;
  std::string m_openPath;
};

}  // namespace vta
