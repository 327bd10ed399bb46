#include "engine/pass/settings_grid.h"

namespace globetile {

// The native grid is GLOBE 1.0's own: one cell of 30 arc seconds square, as
// band 1 has everywhere.
TileGrid TileGridOf(const ConversionSettings& settings) {
  const LatitudeBand band = settings.map.nativeGrid ? 1 : SelectLatitudeBand(settings.tileLatitude);
  return DeriveTileGrid(band, settings.dataKind);
}

}  // namespace globetile
