#include "generated_tile.h"

#include "tile_fixture.h"

namespace globetile::testing {

std::vector<std::int16_t> ValuesInFileOrder(const TileGrid& grid, const TileValues& values) {
  std::vector<std::int16_t> all;
  all.reserve(static_cast<std::size_t>(grid.valueCount));
  for (int row = 0; row < grid.rowCount; ++row) {
    for (int column = 0; column < grid.columnsPerRow; ++column) {
      all.push_back(values(row, column));
    }
  }
  return all;
}

std::filesystem::path WriteGeneratedTile(const std::filesystem::path& folder,
                                         const std::string& tileFileName,
                                         const TileValues& values) {
  const auto path = folder / tileFileName;
  WriteTile(path, ValuesInFileOrder(GridOfTile(tileFileName), values));
  return path;
}

}  // namespace globetile::testing
