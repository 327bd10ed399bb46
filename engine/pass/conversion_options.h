#pragma once

#include <memory>
#include <optional>

#include "engine/shapes/band_layer.h"
#include "engine/shapes/contour_layer.h"
#include "engine/tile/geo_box.h"

namespace globetile {

// How tiles are converted, whatever the tile and wherever it goes: one value
// serves a whole run. A plain aggregate, so that an option is one field here
// and is set by name where a run begins; the defaults give the map as the
// windows make it.
struct ConversionOptions {
  bool fuseEqualCells = false;     // runs of equal cells become one rectangle
  bool aboveSeaLevelOnly = false;  // values at or below sea level produce no object
  bool skipMissing = false;        // with fusion, runs of missing values are not written
  // A GLOBE 1.0 square in cells of its own 30 arc seconds at every latitude.
  bool nativeGrid = false;
  // Only the cells that overlap the box and the nodes inside it or on its
  // edge, cells and runs cut at its edges; none: every value.
  std::optional<GeoBox> box = std::nullopt;
  // The polygons of these bands in place of the cells; none: the cells.
  std::shared_ptr<const BandLayer> bands = nullptr;
  // The contour lines at these levels in place of the cells; none: the cells.
  std::shared_ptr<const ContourLayer> contours = nullptr;
};

}  // namespace globetile
