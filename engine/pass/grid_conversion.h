#pragma once

#include <string>

#include "engine/pass/conversion_options.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/square_bands.h"
#include "engine/shapes/square_contours.h"
#include "engine/tile/grid_window.h"

namespace globetile {

// The values of `grid` that the conversion takes: those the options' box
// holds, or every one.
GridWindow ConvertedWindow(const GridDescription& grid, const ConversionOptions& options);

// Walks the grid of `source`, taking its values from it, and hands every
// object it decides on to `sink`: one rectangle per included cell or, with
// fusion, per run of equal cells; one point per included node of a node
// grid; with a box, only those of its window. With the options' bands, the
// polygons of the bands instead, those that `held` asks for kept there and
// not written; with their contours, the contour lines, with `heldContours`
// as a square of a merge; with both (a format that keeps every layer of a
// square in one file), the polygons and then the lines. Returns the number
// of objects.
int ConvertGrid(GridValueSource& source, const ConversionOptions& options, ObjectSink& sink,
                HeldPolygons* held = nullptr, HeldContours* heldContours = nullptr);

// Why a grid cannot be converted with `options`, or "".
std::string ConversionProblem(const GridDescription& grid, const ConversionOptions& options);

}  // namespace globetile
