/*
 * Looks SQLite's functions up by name in a shared library and hands them out as one table of
 * pointers. LoadedSqlite() runs Load() on its first call and keeps the outcome, table or none, for
 * the rest of the process. A caller must test for null before calling through it.
 */
#include "engine/gpkg/sqlite_library.h"

#include <optional>

#include "engine/files/loaded_library.h"

namespace globetile {

namespace {

std::optional<SqliteCalls> Load() {
  LibraryCalls library(GLOBETILE_SQLITE_SONAME);
  SqliteCalls calls{};
  library.Find(calls.config, "sqlite3_config");
  library.Find(calls.initialize, "sqlite3_initialize");
  library.Find(calls.open, "sqlite3_open_v2");
  library.Find(calls.close, "sqlite3_close");
  library.Find(calls.execute, "sqlite3_exec");
  library.Find(calls.errorMessage, "sqlite3_errmsg");
  library.Find(calls.extendedErrorCode, "sqlite3_extended_errcode");
  library.Find(calls.systemErrorNumber, "sqlite3_system_errno");
  library.Find(calls.fileControl, "sqlite3_file_control");
  library.Find(calls.prepare, "sqlite3_prepare_v3");
  library.Find(calls.finalize, "sqlite3_finalize");
  library.Find(calls.bindInt64, "sqlite3_bind_int64");
  library.Find(calls.bindDouble, "sqlite3_bind_double");
  library.Find(calls.bindText, "sqlite3_bind_text");
  library.Find(calls.bindBlob, "sqlite3_bind_blob");
  library.Find(calls.bindNull, "sqlite3_bind_null");
  library.Find(calls.step, "sqlite3_step");
  library.Find(calls.reset, "sqlite3_reset");
  library.Find(calls.columnInt64, "sqlite3_column_int64");
  if (!library.Complete()) return std::nullopt;
  return calls;
}

}  // namespace

const SqliteCalls* LoadedSqlite() {
  // Of threads that come here at once, one runs Load() and the others wait; a failed load is kept
  // too, so it is not tried again.
  static const std::optional<SqliteCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

const char* SqliteLibraryName() { return GLOBETILE_SQLITE_SONAME; }

}  // namespace globetile
