#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace globetile {

// Writes `values` as a tile file at `path`: 16-bit little-endian integers, no
// header. The file appears whole or not at all, replacing an existing one.
// Returns the path and the system's reason on failure, otherwise nothing.
std::string WriteTileFile(const std::string& path, std::span<const std::int16_t> values);

}  // namespace globetile
