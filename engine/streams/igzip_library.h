#pragma once

#include <isa-l/igzip_lib.h>

namespace globetile {

// The calls of ISA-L's igzip that inflating a gzip member needs.
struct IgzipCalls {
  decltype(&isal_inflate_init) init;
  decltype(&isal_inflate) inflate;
};

// igzip, loaded when the first .gz is inflated rather than linked: linked,
// the loader's work for it at every start took a twentieth of a run that
// converts one tile. nullptr where the library cannot be loaded, and zlib
// serves instead; the answer is the same for the whole process.
const IgzipCalls* LoadedIgzip();

}  // namespace globetile
