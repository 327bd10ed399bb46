#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/tile/tile_grid.h"

namespace globetile::testing {

// The value of the cell or node in `row` and `column`, both counted from 0.
using TileValues = std::function<std::int16_t(int row, int column)>;

// Writes a full tile called `tileFileName` into `folder` and returns its path.
std::filesystem::path WriteGeneratedTile(const std::filesystem::path& folder,
                                         const std::string& tileFileName, const TileValues& values);

// `count` copies of `tile` in `folder`, each under another band-1 name
// (E100N10.AVG, E101N10.AVG ...), for runs long enough to be interrupted.
std::vector<std::string> CopiesOfTile(const std::filesystem::path& folder,
                                      const std::filesystem::path& tile, int count);

// Every value of a tile in file order: rows north to south, west to east.
std::vector<std::int16_t> ValuesInFileOrder(const GridDescription& grid, const TileValues& values);

}  // namespace globetile::testing
