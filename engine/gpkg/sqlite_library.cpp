#include "engine/gpkg/sqlite_library.h"

#include <optional>

#include "engine/files/loaded_library.h"

namespace globetile {

namespace {

std::optional<SqliteCalls> Load() {
  void* library = LoadedLibrary(GLOBETILE_SQLITE_SONAME);
  bool complete = true;
  const auto find = [library, &complete]<typename Call>(Call& call, const char* name) {
    call = FoundCall<Call>(library, name);
    complete = complete && call != nullptr;
  };
  SqliteCalls calls{};
  find(calls.config, "sqlite3_config");
  find(calls.initialize, "sqlite3_initialize");
  find(calls.open, "sqlite3_open_v2");
  find(calls.close, "sqlite3_close");
  find(calls.execute, "sqlite3_exec");
  find(calls.errorMessage, "sqlite3_errmsg");
  find(calls.extendedErrorCode, "sqlite3_extended_errcode");
  find(calls.systemErrorNumber, "sqlite3_system_errno");
  find(calls.fileControl, "sqlite3_file_control");
  find(calls.prepare, "sqlite3_prepare_v3");
  find(calls.finalize, "sqlite3_finalize");
  find(calls.bindInt64, "sqlite3_bind_int64");
  find(calls.bindDouble, "sqlite3_bind_double");
  find(calls.bindText, "sqlite3_bind_text");
  find(calls.bindBlob, "sqlite3_bind_blob");
  find(calls.bindNull, "sqlite3_bind_null");
  find(calls.step, "sqlite3_step");
  find(calls.reset, "sqlite3_reset");
  find(calls.columnInt64, "sqlite3_column_int64");
  if (!complete) return std::nullopt;
  return calls;
}

}  // namespace

const SqliteCalls* LoadedSqlite() {
  static const std::optional<SqliteCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

const char* SqliteLibraryName() { return GLOBETILE_SQLITE_SONAME; }

}  // namespace globetile
