#pragma once

#include "pass/conversion_settings.h"
#include "tile/tile_grid.h"

namespace globetile {

// The grid of the tile that `settings` names: its band and kind decide it.
TileGrid TileGridOf(const ConversionSettings& settings);

}  // namespace globetile
