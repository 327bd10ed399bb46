/*
 * Fills a tile row by row from a function of row and column and writes it under a name that also
 * decides its grid, or copies one written tile under many names.
 */
#include "generated_tile.h"

#include "tile_fixture.h"

namespace globetile::testing {

std::vector<std::int16_t> ValuesInFileOrder(const GridDescription& grid, const TileValues& values) {
  std::vector<std::int16_t> all;
  all.reserve(static_cast<std::size_t>(grid.ValueCount()));
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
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

std::vector<std::string> CopiesOfTile(const std::filesystem::path& folder,
                                      const std::filesystem::path& tile, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    // Longitudes run from 100 to 179, and each full round of 80 adds a degree of latitude, so
    // names do not repeat: copy 0 is E100N10.AVG, copy 80 E100N11.AVG and copy 399 E179N14.AVG.
    std::string name = "E";
    name += std::to_string(100 + i % 80);
    name += 'N';
    name += std::to_string(10 + i / 80);
    name += ".AVG";
    const std::filesystem::path copy = folder / name;
    std::filesystem::copy_file(tile, copy, std::filesystem::copy_options::overwrite_existing);
    paths.push_back(copy.string());
  }
  return paths;
}

}  // namespace globetile::testing
