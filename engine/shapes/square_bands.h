#pragma once

#include <cstdint>
#include <vector>

#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/band_layer.h"
#include "engine/tile/grid_window.h"
#include "engine/tile/square.h"
#include "engine/tile/tile_grid.h"

namespace globetile {

// One polygon of a square's bands and the sides of the square it reaches
// (GridSide bits, engine/shapes/band_tracer.h).
struct SquarePolygon {
  ShapeObject object;
  std::uint8_t sides = 0;
};

// The polygons a merge joins with its neighbours' instead of writing them:
// those that reach one of `openSides` (GridSide bits), the sides shared with
// another square of the merge. They go to `alsoTo`, where given, all the
// same: a square's picture shows them.
struct HeldPolygons {
  std::uint8_t openSides = 0;
  ObjectSink* alsoTo = nullptr;
  std::vector<ShapeObject> polygons;
};

// The cells a map of bands takes from a window: those wholly inside it,
// so that polygons keep to the cells' edges; a box that cuts cells leaves
// them out.
GridWindow WholeCellsOf(const GridWindow& window);

// The polygons of the bands of one square's cell `grid`, its values read
// from `source` (every one, in file order), those of `window` taken; the
// sides are those the polygons reach where the window reaches the
// square's. Missing values and the CD-ROM tiles' ocean flag lie in no band.
std::vector<SquarePolygon> ShapeSquareBands(GridValueSource& source, const TileGrid& grid,
                                            Square square, const GridWindow& window,
                                            const BandLayer& layer);

}  // namespace globetile
