#include "generated_tile.h"

#include "conversion_settings.h"
#include "tile_fixture.h"
#include "tile_name_rules.h"

namespace globetile::testing {

TileGrid GridOfTile(const std::string& tileFileName) {
  ConversionSettings settings;
  ParseTileFileName(tileFileName, settings);
  return DeriveTileGrid(SelectLatitudeBand(settings.tileLatitude), settings.dataKind);
}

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
