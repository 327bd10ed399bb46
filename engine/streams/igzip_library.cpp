/*
 * Looks up igzip's two calls on first use and keeps the result, a failed lookup included, so that
 * later callers share one answer without another attempt.
 */
#include "engine/streams/igzip_library.h"

#include <optional>

#include "engine/files/loaded_library.h"

namespace globetile {

namespace {

std::optional<IgzipCalls> Load() {
  LibraryCalls library(GLOBETILE_ISAL_SONAME);
  IgzipCalls calls{};
  library.Find(calls.init, "isal_inflate_init");
  library.Find(calls.inflate, "isal_inflate");
  if (!library.Complete()) return std::nullopt;
  return calls;
}

}  // namespace

const IgzipCalls* LoadedIgzip() {
  static const std::optional<IgzipCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

}  // namespace globetile
