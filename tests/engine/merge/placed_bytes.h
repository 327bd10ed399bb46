#pragma once

#include <cstdint>
#include <string>

namespace globetile::testing {

// Bytes that tell their offset apart, so that one out of place shows.
inline char ByteAt(std::uint64_t offset) {
  return static_cast<char>('!' + (offset * 7 + offset / 251) % 90);
}

inline std::string BytesBetween(std::uint64_t begin, std::uint64_t end) {
  std::string bytes;
  for (std::uint64_t offset = begin; offset < end; ++offset) bytes += ByteAt(offset);
  return bytes;
}

}  // namespace globetile::testing
