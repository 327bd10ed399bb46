#pragma once

#include <png.h>

namespace globetile {

// The calls of libpng that writing a preview needs.
struct PngCalls {
  decltype(&png_create_write_struct) createWriteStruct;
  decltype(&png_create_info_struct) createInfoStruct;
  decltype(&png_destroy_write_struct) destroyWriteStruct;
  decltype(&png_get_io_ptr) ioPointer;
  decltype(&png_get_error_ptr) errorPointer;
  decltype(&png_set_longjmp_fn) setJumpBack;
  decltype(&png_longjmp) jumpBack;
  decltype(&png_set_write_fn) setWriteCalls;
  decltype(&png_set_IHDR) setHeader;
  decltype(&png_set_filter) setFilters;
  decltype(&png_set_compression_level) setCompressionLevel;
  decltype(&png_write_info) writeInfo;
  decltype(&png_write_row) writeRow;
  decltype(&png_write_end) writeEnd;
};

// libpng, loaded when the first preview is written rather than linked, as
// only --preview needs it. nullptr where it cannot be loaded.
const PngCalls* LoadedPng();

}  // namespace globetile
