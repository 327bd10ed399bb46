/*
 * Derives a tile's grid in steps: its latitude picks a band, the band gives the cell columns, and
 * a node kind adds one row and one column.
 */
#include "engine/tile/tile_grid.h"

namespace globetile {

LatitudeBand SelectLatitudeBand(double tileLatitude) {
  const double lat = tileLatitude;
  // The latitude is the tile's south edge, so -50 (up to -49) and 49 (up to 50) mirror each other
  // in band 1.
  if (lat >= -50 && lat < 50) return 1;
  if ((lat >= -70 && lat < -50) || (lat >= 50 && lat < 70)) return 2;
  if ((lat >= -75 && lat < -70) || (lat >= 70 && lat < 75)) return 3;
  if ((lat >= -80 && lat < -75) || (lat >= 75 && lat < 80)) return 4;
  return 5;
}

namespace {

std::int16_t CellColumnsOfBand(LatitudeBand band) {
  switch (band) {
    case 1:
      return 120;
    case 2:
      return 60;
    case 3:
      return 40;
    case 4:
      return 30;
    default:
      return 20;
  }
}

}  // namespace

TileGrid DeriveTileGrid(LatitudeBand band, TileKind kind) {
  const bool nodes = IsNodeKind(kind);
  TileGrid grid;
  grid.columnsPerRow = static_cast<std::int16_t>(CellColumnsOfBand(band) + (nodes ? 1 : 0));
  grid.rowCount = nodes ? kNodeRowCount : kCellRowCount;
  grid.valueCount = grid.columnsPerRow * grid.rowCount;
  // The largest grid, 121 by 121 nodes, takes 29282 bytes, which still fits 16 signed bits.
  grid.byteSize = static_cast<std::int16_t>(grid.valueCount * 2);
  return grid;
}

}  // namespace globetile
