#pragma once

#include <string>

#include "engine/pass/conversion_options.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/square_bands.h"
#include "engine/shapes/square_contours.h"
#include "engine/tile/grid_window.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// Walks the `grid` of `tile`, taking its values
// from `source`, and hands every object it decides on to `sink`: one
// rectangle per included cell or, with fusion, per run of equal cells; one
// point per included node for the discrete kind; with a box, only those of
// its window. Returns the number of objects.
// The values of `grid` that the conversion of `tile` takes: those the
// options' box holds, or every one.
GridWindow ConvertedWindow(const TileGrid& grid, const TileName& tile,
                           const ConversionOptions& options);

// With the options' bands, the polygons of the bands instead, those that
// `held` asks for kept there and not written; with their contours, the
// contour lines, with `heldContours` as a square of a merge.
int ConvertGrid(GridValueSource& source, const TileGrid& grid, const TileName& tile,
                const ConversionOptions& options, ObjectSink& sink, HeldPolygons* held = nullptr,
                HeldContours* heldContours = nullptr);

// Why `tile` cannot be converted with `options`, or "".
std::string ConversionProblem(const TileName& tile, const ConversionOptions& options);

}  // namespace globetile
