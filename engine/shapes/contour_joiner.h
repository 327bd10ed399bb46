#pragma once

#include <span>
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

// The lines of JoinSquares at the levels of `span` alone, in LineOrder,
// the squares' fragments at those levels taken from them: lines of
// different levels never meet, so joins of spans apart may run at once on
// the same squares. Squares of nodes share their edge lines, so their
// fragments meet there, with no square between them.
std::vector<ContourLine> JoinSquareLevels(const LevelCrossings& levels,
                                          std::span<TracedSquare> squares, LevelSpan span);

}  // namespace globetile
