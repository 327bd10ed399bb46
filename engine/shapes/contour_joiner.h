#pragma once

#include <vector>

#include "engine/shapes/contour_tracer.h"
#include "engine/shapes/level_crossings.h"

namespace globetile {

// The lines that cross the edges between squares traced apart, whole, as if
// the squares' region had been traced as one grid: the marching squares
// between neighbouring squares (their edge rows and columns, and the square
// at a corner where four meet) are traced from the squares' edge values, and
// the squares' fragments joined through them. Squares are neighbours when
// their centres continue one grid: as wide, as high, edge to edge. Returned
// in LineOrder, the same whatever order the squares come in.
std::vector<ContourLine> JoinSquares(const LevelCrossings& levels,
                                     std::vector<TracedSquare> squares);

}  // namespace globetile
