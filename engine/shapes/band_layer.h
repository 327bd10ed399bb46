#pragma once

#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/seams/object_layer.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/elevation_bands.h"

namespace globetile {

// What a run of --bands draws: its bands and each band's fill.
struct BandLayer {
  ElevationBands bands;
  std::vector<ShapeFill> fills;  // by band
};

// The bands between `breaks`, filled with the colour of `palette` at each
// band's middle, or without one with the five colours of the cells' cycle
// in turn from one band to the next: the land's from the band above 0 m up,
// the sea's from the band at 0 m down, so that neighbours never share one.
BandLayer MakeBandLayer(const std::vector<double>& breaks, const ColourTable* palette);

// The files' names and columns of bands: each polygon's lower and upper
// limit.
const ObjectLayer& BandObjectLayer();

}  // namespace globetile
