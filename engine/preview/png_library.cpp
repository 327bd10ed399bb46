#include "engine/preview/png_library.h"

#include <optional>

#include "engine/files/loaded_library.h"

namespace globetile {

namespace {

std::optional<PngCalls> Load() {
  void* library = LoadedLibrary(GLOBETILE_PNG_SONAME);
  bool complete = true;
  const auto find = [library, &complete]<typename Call>(Call& call, const char* name) {
    call = FoundCall<Call>(library, name);
    complete = complete && call != nullptr;
  };
  PngCalls calls{};
  find(calls.createWriteStruct, "png_create_write_struct");
  find(calls.createInfoStruct, "png_create_info_struct");
  find(calls.destroyWriteStruct, "png_destroy_write_struct");
  find(calls.ioPointer, "png_get_io_ptr");
  find(calls.errorPointer, "png_get_error_ptr");
  find(calls.setJumpBack, "png_set_longjmp_fn");
  find(calls.jumpBack, "png_longjmp");
  find(calls.setWriteCalls, "png_set_write_fn");
  find(calls.setHeader, "png_set_IHDR");
  find(calls.setFilters, "png_set_filter");
  find(calls.setCompressionLevel, "png_set_compression_level");
  find(calls.writeInfo, "png_write_info");
  find(calls.writeRow, "png_write_row");
  find(calls.writeEnd, "png_write_end");
  if (!complete) return std::nullopt;
  return calls;
}

}  // namespace

const PngCalls* LoadedPng() {
  static const std::optional<PngCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

}  // namespace globetile
