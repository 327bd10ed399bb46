// globetile-sample-tile PATH Writes a made-up tile whose grid follows from the
// file name of PATH: a hill rising from the sea in terraces, a flat plateau (so
// fusion has runs to merge) and a patch of missing values.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_name.h"
#include "engine/tile/tile_writer.h"

namespace {

std::int16_t Elevation(int row, int column, int rows, int columns) {
  const double y = static_cast<double>(row) / rows - 0.5;
  const double x = static_cast<double>(column) / columns - 0.5;
  if (x > 0.3 && y > 0.3) return globetile::kMissingValue;
  const double hill = 2400 * std::exp(-(x * x + y * y) * 12) - 300;
  if (hill > 1200 && x < 0) return 1200;
  // Whole 50-metre steps, as contour-like terraces.
  return static_cast<std::int16_t>(std::lround(hill / 50) * 50);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: globetile-sample-tile PATH\n";
    return 2;
  }
  const std::filesystem::path path = argv[1];
  const std::optional<globetile::TileName> tile = globetile::ReadTileName(path.filename().string());
  if (!tile) {
    std::cerr << path.string() << ": Wrong file name pattern\n";
    return 1;
  }
  const globetile::GridDescription grid = globetile::GridOf(*tile);
  std::vector<std::int16_t> values;
  values.reserve(static_cast<std::size_t>(grid.ValueCount()));
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      values.push_back(Elevation(row, column, grid.rows, grid.columns));
    }
  }
  if (const std::string failure = globetile::WriteTileFile(path.string(), values);
      !failure.empty()) {
    std::cerr << failure << '\n';
    return 1;
  }
  return 0;
}
