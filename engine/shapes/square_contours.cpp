/*
 * Traces one square's contour lines by streaming its grid through a ContourTracer a row at a time.
 * Lines collect through the callback, and what Finish returns becomes the part kept for the join.
 */
#include "engine/shapes/square_contours.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace globetile {

SquareContours TraceSquareContours(GridValueSource& source, const GridDescription& grid,
                                   const GridWindow& window, const LevelCrossings& levels,
                                   GridPlace place, bool forJoin) {
  SquareContours contours;
  // `place` is a copy, so the caller's width is replaced here without the caller seeing it.
  place.width = grid.columns;
  ContourTracer tracer(
      levels, place, [&contours](ContourLine&& line) { contours.lines.push_back(std::move(line)); },
      forJoin);
  std::vector<std::int16_t> values(static_cast<std::size_t>(grid.columns));
  const auto firstOut = values.begin() + window.firstColumn;
  const auto endIn = values.begin() + window.endColumn;
  for (int row = 0; row < grid.rows; ++row) {
    // Rows outside the window are read too, since each read moves the source on one row.
    source.ReadValues(values);
    if (!window.HoldsRow(row)) {
      std::fill(values.begin(), values.end(), kMissingValue);
    } else {
      std::fill(values.begin(), firstOut, kMissingValue);
      std::fill(endIn, values.end(), kMissingValue);
    }
    tracer.AddRow(values);
  }
  contours.forJoin = tracer.Finish();
  std::sort(contours.lines.begin(), contours.lines.end(), LineOrder);
  return contours;
}

}  // namespace globetile
