#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/shapes/contour_line.h"
#include "engine/shapes/contour_tracer.h"

namespace globetile {

// Rows of values from the north, each from the west.
using ValueRows = std::vector<std::vector<std::int16_t>>;

// The contour lines of `grid` traced as one grid, in LineOrder.
inline std::vector<ContourLine> TraceAsOneGrid(const LevelCrossings& levels,
                                               const ValueRows& grid) {
  std::vector<ContourLine> lines;
  ContourTracer tracer(
      levels, {.width = static_cast<int>(grid.front().size())},
      [&lines](ContourLine&& line) { lines.push_back(std::move(line)); }, false);
  for (const auto& row : grid) tracer.AddRow(row);
  tracer.Finish();
  std::sort(lines.begin(), lines.end(), LineOrder);
  return lines;
}

}  // namespace globetile
