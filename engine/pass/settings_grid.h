#pragma once

#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_grid.h"

namespace globetile {

// The grid of the tile that `settings` names: its band and kind decide it.
TileGrid TileGridOf(const ConversionSettings& settings);

}  // namespace globetile
