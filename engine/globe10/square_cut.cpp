#include "engine/globe10/square_cut.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/globe10/globe10_file_name.h"

namespace globetile {

namespace {

enum class Combination { kMean, kMinimum, kMaximum };

Combination CombinationOf(TileKind kind) {
  if (kind == TileKind::kMinimum) return Combination::kMinimum;
  if (kind == TileKind::kMaximum) return Combination::kMaximum;
  return Combination::kMean;
}

bool HoldsElevation(std::int16_t value) { return value != kGlobe10Ocean && value != kMissingValue; }

// sum / count rounded to the nearest whole number, halves away from zero, in
// integers so that every platform rounds alike; count > 0.
int RoundedMean(int sum, int count) {
  const int magnitude = (2 * std::abs(sum) + count) / (2 * count);
  return sum < 0 ? -magnitude : magnitude;
}

std::int16_t Combine(std::span<const std::int16_t> cells, Combination combination) {
  int count = 0;
  int sum = 0;
  std::int16_t lowest = std::numeric_limits<std::int16_t>::max();
  std::int16_t highest = std::numeric_limits<std::int16_t>::min();
  for (const std::int16_t value : cells) {
    if (!HoldsElevation(value)) continue;
    ++count;
    sum += value;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  if (count == 0) return kMissingValue;
  if (combination == Combination::kMinimum) return lowest;
  if (combination == Combination::kMaximum) return highest;
  // The mean of 16-bit values is a 16-bit value. It falls on the missing
  // value only where cells of -32768 take part, which GLOBE does not hold:
  // it is then that lowest one, so that a cell with data never reads as
  // missing.
  const auto mean = static_cast<std::int16_t>(RoundedMean(sum, count));
  return mean == kMissingValue ? lowest : mean;
}

}  // namespace

std::int16_t CombineCells(std::span<const std::int16_t> cells, TileKind kind) {
  return Combine(cells, CombinationOf(kind));
}

CutTile CutSquare(const Globe10Band& band, Square square, TileKind kind, bool nativeGrid) {
  CutTile cut;
  cut.grid = DeriveTileGrid(square, nativeGrid ? 1 : SelectLatitudeBand(square.latitude), kind);
  if (IsNodeKind(kind)) return cut;
  const GridDescription& grid = cut.grid;
  const auto cellsPerTileCell =
      static_cast<std::size_t>(kGlobe10RowsPerDegree / grid.columnsPerDegree);
  const auto firstColumn =
      static_cast<std::size_t>((square.longitude - band.westLongitude) * kGlobe10RowsPerDegree);
  const Combination combination = CombinationOf(kind);
  const std::span<const std::int16_t> bandValues(band.values);

  std::vector<std::int16_t>& tile = cut.values;
  tile.reserve(static_cast<std::size_t>(grid.ValueCount()));
  for (std::size_t row = 0; row < static_cast<std::size_t>(grid.rows); ++row) {
    const auto squareRow =
        bandValues.subspan(row * kGlobe10Columns + firstColumn, kGlobe10RowsPerDegree);
    // Band 1: each tile cell is one GLOBE cell, which Combine would give
    // back as it is, or as missing for the ocean; in a loop of its own, the
    // call per cell took a tenth of a whole file's conversion.
    if (cellsPerTileCell == 1) {
      for (const std::int16_t value : squareRow) {
        tile.push_back(HoldsElevation(value) ? value : kMissingValue);
      }
      continue;
    }
    for (std::size_t first = 0; first < squareRow.size(); first += cellsPerTileCell) {
      tile.push_back(Combine(squareRow.subspan(first, cellsPerTileCell), combination));
    }
  }
  return cut;
}

bool HoldsData(std::span<const std::int16_t> tileValues) {
  return std::any_of(tileValues.begin(), tileValues.end(),
                     [](std::int16_t value) { return value != kMissingValue; });
}

}  // namespace globetile
