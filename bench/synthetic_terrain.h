#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/globe10/globe10_file_name.h"

namespace globetile::bench {

// Synthetic terrain for a whole GLOBE 1.0 file: continents, ocean elsewhere
// (about 30 % land); the land rises smoothly inland and carries ridges and
// hills. Every field is a product of a column factor and a row factor, so
// each row is computed without a grid of the whole file in memory.
class Terrain {
 public:
  explicit Terrain(const Globe10FileName& file);

  // Row `row` (0: the northmost), west to east, kGlobe10Columns values.
  void FillRow(int row, std::span<std::int16_t> values) const;

 private:
  static std::int16_t Elevation(double level, double ridge, double hill);

  int rowCount_;
  std::vector<std::vector<double>> columnBlobs_;
  std::vector<std::vector<double>> rowBlobs_;
  std::vector<double> coastColumns_;
  std::vector<double> coastRows_;
  std::vector<double> ridgeColumns_;
  std::vector<double> ridgeRows_;
  std::vector<double> hillColumns_;
  std::vector<double> hillRows_;
};

}  // namespace globetile::bench
