#pragma once

#include <new>
#include <string>
#include <string_view>

namespace globetile {

// What a job, or a GLOBE 1.0 file, that ran out of memory reports: short
// enough to sit in a string's own room, so that reporting it needs no memory.
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// The text that `compose` forms, or kOutOfMemory where even that finds no
// memory.
template <typename Compose>
std::string TextOrOutOfMemory(const Compose& compose) {
  try {
    return compose();
  } catch (const std::bad_alloc&) {
    return std::string(kOutOfMemory);
  }
}

}  // namespace globetile
