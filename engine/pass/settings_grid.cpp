#include "engine/pass/settings_grid.h"

namespace globetile {

TileKind TileKindOf(const ConversionSettings& settings) {
  return KindOfNameEnd(settings.dataKind).value_or(TileKind::kAverage);
}

TileGrid TileGridOf(const ConversionSettings& settings) {
  return DeriveTileGrid(SelectLatitudeBand(settings.tileLatitude), TileKindOf(settings));
}

}  // namespace globetile
