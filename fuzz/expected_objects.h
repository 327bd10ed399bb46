#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/tile/tile_grid.h"

namespace globetile::fuzz {

// One object the pair must hold: the cells of columns firstColumn up to, not
// including, endColumn of `row` (one cell, or a run of equal ones), or for
// the discrete kind the node at firstColumn of `row`, endColumn the next.
struct ExpectedObject {
  int row;
  int firstColumn;
  int endColumn;
  std::int16_t value;
};

// The objects of a tile in file order, worked out from the file's bytes on
// their own: the included values without fusion, every run of equal
// neighbours in a row with it. Only the first byteSize bytes count; bytes
// missing at the end read as -32767. `objects` is cleared first, and keeps
// its memory from one tile to the next.
void FindExpectedObjects(const GridDescription& grid, std::string_view tileBytes, bool fused,
                         bool aboveSeaLevelOnly, std::vector<ExpectedObject>& objects);

}  // namespace globetile::fuzz
