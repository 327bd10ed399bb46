#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tile/tile_grid.h"

namespace globetile::fuzz {

// The values that the .mid file of a tile must list, object by object,
// worked out from the file's bytes on their own: the included values without
// fusion, the value of every run of equal neighbours in a row with it. Only
// the first byteSize bytes count; bytes missing at the end read as -32767.
std::vector<std::int16_t> ExpectedValues(const TileGrid& grid, std::string_view tileBytes,
                                         bool fused, bool aboveSeaLevelOnly);

}  // namespace globetile::fuzz
