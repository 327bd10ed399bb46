#pragma once

#include "engine/pass/conversion_settings.h"
#include "engine/tile/tile_grid.h"

namespace globetile {

// The kind the settings hold; a text that names none is read as average.
TileKind TileKindOf(const ConversionSettings& settings);

// The grid of the tile that `settings` names: its band and kind decide it.
TileGrid TileGridOf(const ConversionSettings& settings);

}  // namespace globetile
