#pragma once

#include "engine/pass/conversion_options.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// The grid `tile` is converted in: its own, or with the native grid GLOBE
// 1.0's own cells of 30 arc seconds square, as latitude band 1 has
// everywhere.
TileGrid ConvertedGridOf(const TileName& tile, const ConversionOptions& options);

}  // namespace globetile
