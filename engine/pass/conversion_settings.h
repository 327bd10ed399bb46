#pragma once

#include <cstdint>
#include <string>

#include "engine/pass/map_options.h"

namespace globetile {

// The one record the windows fill in and the conversion pass reads. A single
// instance lives for the whole run; it is never reset and never saved.
struct ConversionSettings {
  std::int16_t fuseEqualCells = 0;     // 1: runs of equal cells become one rectangle
  std::int16_t aboveSeaLevelOnly = 0;  // 1: values <= 0 produce no object
  std::string sourceDirectory;
  std::string tileFileName;
  std::string dataKind;
  double tileLatitude = 0;   // south edge, whole degrees, north positive
  double tileLongitude = 0;  // west edge, whole degrees, east positive
  std::string destinationDirectory;
  MapOptions map;  // the command line's additions
};

}  // namespace globetile
