#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/files/kept_folder.h"

namespace globetile {

// Writes `values` as a tile file at `path`: 16-bit little-endian integers, no
// header. The file appears whole or not at all, replacing an existing one.
// Returns the path and the system's reason on failure, otherwise nothing.
// With `kept`, a file that it replaces is kept there, in `replaced`, for the
// caller to put back or let go.
std::string WriteTileFile(const std::string& path, std::span<const std::int16_t> values,
                          KeptFolder* kept = nullptr, KeptGroup* replaced = nullptr);

}  // namespace globetile
