#pragma once

#include <sqlite3.h>

namespace globetile {

// The calls of SQLite that writing a GeoPackage needs.
struct SqliteCalls {
  decltype(&sqlite3_config) config;
  decltype(&sqlite3_initialize) initialize;
  decltype(&sqlite3_open_v2) open;
  decltype(&sqlite3_close) close;
  decltype(&sqlite3_exec) execute;
  decltype(&sqlite3_errmsg) errorMessage;
  decltype(&sqlite3_extended_errcode) extendedErrorCode;
  decltype(&sqlite3_system_errno) systemErrorNumber;
  decltype(&sqlite3_file_control) fileControl;
  decltype(&sqlite3_prepare_v3) prepare;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_bind_int64) bindInt64;
  decltype(&sqlite3_bind_double) bindDouble;
  decltype(&sqlite3_bind_text) bindText;
  decltype(&sqlite3_bind_blob) bindBlob;
  decltype(&sqlite3_bind_null) bindNull;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_reset) reset;
  decltype(&sqlite3_column_int64) columnInt64;
};

// SQLite, loaded when the first GeoPackage is written rather than linked,
// as only --format gpkg needs it: the loader's work for it at every start
// was a tenth of a run that converts one tile. nullptr where it cannot be
// loaded.
const SqliteCalls* LoadedSqlite();

// The file name it is loaded by, for a message.
const char* SqliteLibraryName();

}  // namespace globetile
