/*
 * Picks the grid a tile is walked in: its own, or band 1's for its kind when nativeGrid is set.
 */
#include "engine/pass/converted_grid.h"

namespace globetile {

TileGrid ConvertedGridOf(const TileName& tile, const ConversionOptions& options) {
  if (!options.nativeGrid) return GridOf(tile);
  return DeriveTileGrid(1, tile.kind);
}

}  // namespace globetile
