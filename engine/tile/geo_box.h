#pragma once

namespace globetile {

// A box in decimal degrees, in the order of GDAL's -te: west, south, east,
// north, west and south negative; west < east and south < north.
struct GeoBox {
  double west = 0;
  double south = 0;
  double east = 0;
  double north = 0;
};

}  // namespace globetile
