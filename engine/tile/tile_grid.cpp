/*
 * Sets a one-degree tile's column count by latitude, fewer towards the poles, and describes its
 * grid. DeriveTileGrid() takes the band from its caller and does not check it against the square.
 */
#include "engine/tile/tile_grid.h"

namespace globetile {

LatitudeBand SelectLatitudeBand(double tileLatitude) {
  const double lat = tileLatitude;
  // The tests expect the south edge, which makes the hemispheres mirror each other: -50 (50 to 49
  // south) and 49 (49 to 50 north) both give band 1.
  if (lat >= -50 && lat < 50) return 1;
  if ((lat >= -70 && lat < -50) || (lat >= 50 && lat < 70)) return 2;
  if ((lat >= -75 && lat < -70) || (lat >= 70 && lat < 75)) return 3;
  if ((lat >= -80 && lat < -75) || (lat >= 75 && lat < 80)) return 4;
  return 5;
}

namespace {

int CellColumnsOfBand(LatitudeBand band) {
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

GridDescription DeriveTileGrid(Square square, LatitudeBand band, TileKind kind) {
  const bool nodes = IsNodeKind(kind);
  GridDescription grid;
  grid.westLongitude = square.longitude;
  grid.northLatitude = square.latitude + 1.0;
  grid.columnsPerDegree = CellColumnsOfBand(band);
  grid.rowsPerDegree = kCellRowCount;
  // Nodes include both outer lines, so 120 cells have 121 nodes across; columnsPerDegree stays
  // 120, as it sets the spacing.
  grid.columns = grid.columnsPerDegree + (nodes ? 1 : 0);
  grid.rows = nodes ? kNodeRowCount : kCellRowCount;
  grid.registration = nodes ? GridRegistration::kNodes : GridRegistration::kCells;
  return grid;
}

}  // namespace globetile
