#pragma once

#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/preview/pixel_rows.h"
#include "engine/shapes/contour_line.h"
#include "engine/shapes/contour_position.h"
#include "engine/tile/square.h"

namespace globetile {

// Draws `lines` one pixel wide, each in the colour of its level
// (`colours`, by level), into the picture of `square`, transparent
// elsewhere, and sends its rows to `out`. Whatever of a line lies outside
// the square is left to the picture of the square it lies in.
void PaintContourLines(PixelRows& out, const std::vector<const ContourLine*>& lines,
                       const ContourRegion& region, Square square,
                       const std::vector<Rgba>& colours);

}  // namespace globetile
