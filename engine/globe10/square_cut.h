#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/seams/square_file_source.h"
#include "engine/tile/square.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

// GLOBE 1.0's ocean value; it holds no elevation and is not counted.
inline constexpr std::int16_t kGlobe10Ocean = -500;

// One degree of latitude of a GLOBE 1.0 file: its 120 rows, north to south,
// each of kGlobe10Columns values from west to east.
using Globe10Band = SquareBand;

// What k neighbouring GLOBE cells of one row become as one cell of a tile of
// `kind` (average, minimum or maximum): the mean (halves away from zero),
// minimum or maximum of the cells that hold data, or the missing value when
// none does.
std::int16_t CombineCells(std::span<const std::int16_t> cells, TileKind kind);

// A square cut from its band: its values and the grid they come in.
struct CutTile {
  GridDescription grid;
  std::vector<std::int16_t> values;
};

// The one-degree tile of `square`, which lies in `band`, in the grid of its
// latitude band: tile cell c of a row takes the k = 120 / columnsPerDegree
// GLOBE cells (c - 1)k + 1 ... ck of that row. GLOBE 1.0 holds no values at
// cell corners, so the discrete kind gives an empty tile.
// With `nativeGrid`, the square keeps GLOBE's own cells at every latitude,
// 120 by 120, each its GLOBE value, ocean as missing.
CutTile CutSquare(const Globe10Band& band, Square square, TileKind kind, bool nativeGrid = false);

// False when every value is the missing value: open ocean.
bool HoldsData(std::span<const std::int16_t> tileValues);

}  // namespace globetile
