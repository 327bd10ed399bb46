/*
 * Loads libpng by name at run time and looks up each call into one table of function pointers,
 * which the rest of the program reaches through a single pointer.
 */
#include "engine/preview/png_library.h"

#include <optional>

#include "engine/files/loaded_library.h"

namespace globetile {

namespace {

std::optional<PngCalls> Load() {
  LibraryCalls library(GLOBETILE_PNG_SONAME);
  PngCalls calls{};
  library.Find(calls.createWriteStruct, "png_create_write_struct");
  library.Find(calls.createInfoStruct, "png_create_info_struct");
  library.Find(calls.destroyWriteStruct, "png_destroy_write_struct");
  library.Find(calls.ioPointer, "png_get_io_ptr");
  library.Find(calls.errorPointer, "png_get_error_ptr");
  library.Find(calls.setJumpBack, "png_set_longjmp_fn");
  library.Find(calls.jumpBack, "png_longjmp");
  library.Find(calls.setWriteCalls, "png_set_write_fn");
  library.Find(calls.setHeader, "png_set_IHDR");
  library.Find(calls.setFilters, "png_set_filter");
  library.Find(calls.setCompressionLevel, "png_set_compression_level");
  library.Find(calls.writeInfo, "png_write_info");
  library.Find(calls.writeRow, "png_write_row");
  library.Find(calls.writeEnd, "png_write_end");
  // The table is handed out whole or not at all, so that callers test one pointer rather than each
  // call.
  if (!library.Complete()) return std::nullopt;
  return calls;
}

}  // namespace

const PngCalls* LoadedPng() {
  // Loaded on the first call and kept, a failure too, so that a library that could not be loaded
  // is not tried again. Threads may come here at once: the language runs a static local's
  // initialisation only once.
  static const std::optional<PngCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

}  // namespace globetile
