#include "engine/gpkg/sqlite_database.h"

#include <cerrno>
#include <string>
#include <utility>

#include "engine/files/file_error.h"
#include "engine/gpkg/sqlite_library.h"

namespace globetile {

std::string QuotedIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (const char character : name) {
    if (character == '"') quoted += '"';
    quoted += character;
  }
  return quoted + '"';
}

namespace {

// Called only once a database is open, so once SQLite is loaded.
const SqliteCalls& Sqlite() { return *LoadedSqlite(); }

// Connections are never shared between threads, and nothing reads SQLite's
// count of its memory: without it each allocation takes no lock that all
// workers share, which made many workers slower than one.
void ConfigureOnce() {
  static const bool configured = [] {
    Sqlite().config(SQLITE_CONFIG_MULTITHREAD);
    Sqlite().config(SQLITE_CONFIG_MEMSTATUS, 0);
    return Sqlite().initialize() == SQLITE_OK;
  }();
  (void)configured;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path, std::string reportedPath)
    : reportedPath_(std::move(reportedPath)) {
  if (!LoadedSqlite()) {
    failure_ = FileErrorText("Cannot write", reportedPath_,
                             std::string(SqliteLibraryName()) + " cannot be loaded");
    return;
  }
  ConfigureOnce();
  const int opened = Sqlite().open(
      path.c_str(), &database_,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
      nullptr);
  if (opened != SQLITE_OK) {
    Fail();
    return;
  }
  Execute(
      "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
      "PRAGMA cache_size = -8192;");
}

SqliteDatabase::~SqliteDatabase() { Close(); }

// The system's reason where a call of the system failed (a full disk, the
// limit on file size), SQLite's own otherwise. The file's own last error
// is the one that failed the write: the connection's is the process's errno
// by the time SQLite asks, and a full disk SQLite reports as its own.
int SqliteDatabase::SystemErrorNumber() const {
  if (!database_) return 0;
  int errorNumber = 0;
  Sqlite().fileControl(database_, "main", SQLITE_FCNTL_LAST_ERRNO, &errorNumber);
  if (errorNumber == 0 && (Sqlite().extendedErrorCode(database_) & 0xFF) == SQLITE_FULL) {
    errorNumber = ENOSPC;
  }
  return errorNumber != 0 ? errorNumber : Sqlite().systemErrorNumber(database_);
}

void SqliteDatabase::Fail() {
  if (Failed()) return;
  if (const int errorNumber = SystemErrorNumber(); errorNumber != 0) {
    failure_ = FileErrorText("Cannot write", reportedPath_, errorNumber);
  } else {
    failure_ = FileErrorText("Cannot write", reportedPath_,
                             database_ ? Sqlite().errorMessage(database_) : "out of memory");
  }
}

bool SqliteDatabase::Execute(std::string_view sql) {
  if (Failed()) return false;
  const std::string text(sql);
  if (Sqlite().execute(database_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
  return !Failed();
}

bool SqliteDatabase::Close() {
  if (!database_) return !Failed();
  if (Sqlite().close(database_) != SQLITE_OK) Fail();
  database_ = nullptr;
  return !Failed();
}

SqliteStatement::SqliteStatement(SqliteDatabase& database, std::string_view sql)
    : database_(database) {
  if (database_.Failed()) return;
  if (Sqlite().prepare(database_.Handle(), sql.data(), static_cast<int>(sql.size()),
                       SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
    database_.Fail();
  }
}

SqliteStatement::~SqliteStatement() {
  if (statement_) Sqlite().finalize(statement_);
}

void SqliteStatement::Bind(int position, std::int64_t value) {
  if (!statement_) return;
  Sqlite().bindInt64(statement_, position, value);
}

void SqliteStatement::Bind(int position, double value) {
  if (!statement_) return;
  Sqlite().bindDouble(statement_, position, value);
}

void SqliteStatement::Bind(int position, std::string_view text) {
  if (!statement_) return;
  Sqlite().bindText(statement_, position, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

void SqliteStatement::Bind(int position, std::span<const std::uint8_t> blob) {
  if (!statement_) return;
  Sqlite().bindBlob(statement_, position, blob.data(), static_cast<int>(blob.size()),
                    SQLITE_STATIC);
}

void SqliteStatement::BindNull(int position) {
  if (statement_) Sqlite().bindNull(statement_, position);
}

bool SqliteStatement::Run() {
  if (!statement_ || database_.Failed()) return false;
  const int stepped = Sqlite().step(statement_);
  Sqlite().reset(statement_);
  if (stepped != SQLITE_DONE) database_.Fail();
  return !database_.Failed();
}

bool SqliteStatement::NextRow() {
  if (!statement_ || database_.Failed()) return false;
  const int stepped = Sqlite().step(statement_);
  if (stepped == SQLITE_ROW) return true;
  if (stepped != SQLITE_DONE) database_.Fail();
  Sqlite().reset(statement_);
  return false;
}

std::int64_t SqliteStatement::Column(int index) const {
  return Sqlite().columnInt64(statement_, index);
}

}  // namespace globetile
