#include "engine/pass/settings_grid.h"

namespace globetile {

TileGrid TileGridOf(const ConversionSettings& settings) {
  return DeriveTileGrid(SelectLatitudeBand(settings.tileLatitude), settings.dataKind);
}

}  // namespace globetile
