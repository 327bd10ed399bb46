/*
 * Traces contour lines through a grid fed row by row, pairing each row with the one before it and
 * handing the segments of each square to the line assembler. After each row the crossings that no
 * later square can reach are closed, so finished lines leave at once and only ends on the south
 * edge still wait. AddRow must run from north to south, and Finish once after the last row; with
 * joining on, edge values and fragments gather in traced_, which Finish gives away.
 */
#include "engine/shapes/contour_tracer.h"

#include <algorithm>
#include <utility>

#include "engine/shapes/marching_square.h"

namespace globetile {

namespace {

// The fields of a key as CrossingOf packs them: bit 0 the direction, 19 bits of column, 20 bits of
// row, then the level.
bool IsSouthward(CrossingKey key) { return (key & 1U) != 0; }
int RowOf(CrossingKey key) { return static_cast<int>((key >> 20) & 0xFFFFFU); }
int ColumnOf(CrossingKey key) { return static_cast<int>((key >> 1) & 0x7FFFFU); }

}  // namespace

ContourTracer::ContourTracer(const LevelCrossings& levels, GridPlace place,
                             LineAssembler::LineReceiver lines, bool keepForJoin)
    : levels_(levels),
      place_(place),
      keepForJoin_(keepForJoin),
      assembler_(std::move(lines),
                 keepForJoin ? LineAssembler::FragmentReceiver([this](ContourFragment&& fragment) {
                   traced_.fragments.push_back(std::move(fragment));
                 })
                             : LineAssembler::FragmentReceiver()) {
  traced_.place = place;
}

void ContourTracer::AddRow(std::span<const std::int16_t> values) {
  if (keepForJoin_) KeepEdges(values);
  if (rowsRead_ > 0) {
    const int row = place_.firstRow + rowsRead_ - 1;
    const int southRow = row + 1;
    const auto segment = [&](int level, const marching::Crossing& start,
                             const marching::Crossing& end) {
      assembler_.AddSegment(level, start.key, start.point, end.key, end.point);
      for (const CrossingKey key : {start.key, end.key}) {
        // An eastward crossing on the southern row also borders the next row's squares, so its end
        // must wait until they are traced.
        const bool onSouthEdge = !IsSouthward(key) && RowOf(key) == southRow;
        (onSouthEdge ? nextSouthCrossings_ : rowCrossings_).push_back(key);
      }
    };
    for (int column = 0; column + 1 < place_.width; ++column) {
      const auto west = static_cast<std::size_t>(column);
      const SquareCorners corners{previous_[west], previous_[west + 1], values[west + 1],
                                  values[west]};
      TraceMarchingSquare(levels_, corners, place_.firstColumn + column, row, segment);
    }
    CloseRowEnds();
  }
  previous_.assign(values.begin(), values.end());
  ++rowsRead_;
}

// Every crossing of the row just traced but those on its south edge has met
// both squares it can: an end still waiting there meets a missing cell or
// the grid's edge.
void ContourTracer::CloseRowEnds() {
  // rowsRead_ rises only after this call, so it is 1 while the first two rows are being paired.
  const bool northRowTraced = rowsRead_ == 1;
  for (const CrossingKey key : southCrossings_) assembler_.CloseEnd(key, false);
  for (const CrossingKey key : rowCrossings_) {
    const bool onNorthEdge = northRowTraced && !IsSouthward(key);
    assembler_.CloseEnd(key, onNorthEdge || OnWestOrEastEdge(key));
  }
  rowCrossings_.clear();
  southCrossings_.swap(nextSouthCrossings_);
  nextSouthCrossings_.clear();
}

bool ContourTracer::OnWestOrEastEdge(CrossingKey key) const {
  if (!IsSouthward(key)) return false;
  const int column = ColumnOf(key);
  // With firstColumn 1200 and width 1200, the edges are columns 1200 and 2399.
  return column == place_.firstColumn || column == place_.firstColumn + place_.width - 1;
}

void ContourTracer::KeepEdges(std::span<const std::int16_t> values) {
  if (rowsRead_ == 0) traced_.north.assign(values.begin(), values.end());
  traced_.west.push_back(values.front());
  traced_.east.push_back(values.back());
}

TracedSquare ContourTracer::Finish() {
  for (const CrossingKey key : southCrossings_) assembler_.CloseEnd(key, true);
  southCrossings_.clear();
  if (!keepForJoin_) return {};
  // previous_ still holds the last row added, which is the south edge.
  traced_.south = previous_;
  traced_.height = rowsRead_;
  return std::move(traced_);
}

}  // namespace globetile
