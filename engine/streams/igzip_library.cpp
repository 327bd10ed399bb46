#include "engine/streams/igzip_library.h"

#include <optional>

#include "engine/files/loaded_library.h"

namespace globetile {

namespace {

std::optional<IgzipCalls> Load() {
  void* library = LoadedLibrary(GLOBETILE_ISAL_SONAME);
  const IgzipCalls calls{
      FoundCall<decltype(IgzipCalls::init)>(library, "isal_inflate_init"),
      FoundCall<decltype(IgzipCalls::inflate)>(library, "isal_inflate"),
  };
  if (calls.init == nullptr || calls.inflate == nullptr) return std::nullopt;
  return calls;
}

}  // namespace

const IgzipCalls* LoadedIgzip() {
  static const std::optional<IgzipCalls> calls = Load();
  return calls ? &*calls : nullptr;
}

}  // namespace globetile
