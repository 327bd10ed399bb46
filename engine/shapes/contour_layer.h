#pragma once

#include <optional>
#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/colour/value_colours.h"
#include "engine/seams/object_layer.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/contour_line.h"
#include "engine/shapes/contour_position.h"
#include "engine/shapes/level_crossings.h"

namespace globetile {

// What a run of --contours draws: the levels, which of them are index
// contours, and each level's pen.
struct ContourLayer {
  LevelCrossings levels;
  std::vector<bool> index;  // by level; empty: no index contours asked for
  std::vector<LinePen> pens;
};

// The lines at `levels`, those that `indexEvery` picks (0: none) index
// contours: with levels every `interval` metres, the multiples of
// `indexEvery` intervals, otherwise every `indexEvery`-th from the first.
// Pens take the palette's colour at the level, black without one; an
// index contour's is twice as wide.
ContourLayer MakeContourLayer(const std::vector<double>& levels, std::optional<double> interval,
                              int indexEvery, const ColourTable* palette);

// The object of `line`, in degrees in `region`, with its attributes (the
// level, and with index contours 1 for one, 0 for another) and pen.
LineObject ContourObject(const ContourLine& line, const ContourLayer& layer,
                         const ContourRegion& region);

// The files' names and columns of contour lines: the level, and with index
// contours whether the line is one.
const ObjectLayer& ContourObjectLayer(bool withIndex);

// The colours a merged picture of contours takes: its pens', every value
// taking one of them so that each has a slot.
ValueColours PenColours(const ContourLayer& layer);
// Those of a picture of the contours over bands: the pens' and the fills'.
ValueColours PenAndFillColours(const ContourLayer& layer, const std::vector<ShapeFill>& fills);

}  // namespace globetile
