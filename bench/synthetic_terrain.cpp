#include "synthetic_terrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/globe10/square_cut.h"

namespace globetile::bench {

namespace {

// A continent: a smooth blob centred at a share of the file's width (from the
// west) and height (from the north), its radius in degrees.
struct Continent {
  double fromWest;
  double fromNorth;
  double radiusDegrees;
};

// About 30 % land; one continent covers the file's middle, where the region
// lies.
constexpr Continent kContinents[] = {
    {0.50, 0.50, 14.5}, {0.15, 0.20, 10.1}, {0.85, 0.75, 12.1},
    {0.30, 0.85, 7.2},  {0.75, 0.15, 8.3},
};
constexpr double kCoastLevel = 0.5;    // land where the continents' sum exceeds it
constexpr double kCoastWobble = 0.08;  // keeps the coasts from being circles
constexpr double kCoastWaveDegrees = 7;
constexpr double kRisePerLevel = 2000;  // metres inland per unit of the sum
constexpr double kRidgeMetres = 150;
constexpr double kRidgeWaveDegrees = 8;
// Hills, a few kilometres across, grow from nothing at the coast to their full
// height inland: lowlands stay flat, uplands are rough, as real terrain is.
constexpr double kHillMetres = 60;
constexpr double kHillWaveDegrees = 0.19;
constexpr double kHillsFullInland = 0.3;  // of the continents' sum above the coast

// exp(-(distance / radius)^2) for each cell centre of `count`; a continent is
// the product of one such factor per column and one per row.
std::vector<double> BlobFactors(int count, double centreCell, double radiusCells) {
  std::vector<double> factors(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double distance = (i + 0.5 - centreCell) / radiusCells;
    factors[static_cast<std::size_t>(i)] = std::exp(-distance * distance);
  }
  return factors;
}

std::vector<double> Wave(int count, double periodDegrees) {
  std::vector<double> wave(static_cast<std::size_t>(count));
  const double step = 2 * std::numbers::pi / (periodDegrees * kGlobe10RowsPerDegree);
  for (int i = 0; i < count; ++i) wave[static_cast<std::size_t>(i)] = std::sin((i + 0.5) * step);
  return wave;
}

}  // namespace

Terrain::Terrain(const Globe10FileName& file)
    : rowCount_(file.rowCount),
      coastColumns_(Wave(kGlobe10Columns, kCoastWaveDegrees)),
      coastRows_(Wave(rowCount_, kCoastWaveDegrees * 1.3)),
      ridgeColumns_(Wave(kGlobe10Columns, kRidgeWaveDegrees)),
      ridgeRows_(Wave(rowCount_, kRidgeWaveDegrees * 0.7)),
      hillColumns_(Wave(kGlobe10Columns, kHillWaveDegrees)),
      hillRows_(Wave(rowCount_, kHillWaveDegrees * 0.77)) {
  for (const Continent& continent : kContinents) {
    const double radiusCells = continent.radiusDegrees * kGlobe10RowsPerDegree;
    columnBlobs_.push_back(
        BlobFactors(kGlobe10Columns, continent.fromWest * kGlobe10Columns, radiusCells));
    rowBlobs_.push_back(BlobFactors(rowCount_, continent.fromNorth * rowCount_, radiusCells));
  }
}

void Terrain::FillRow(int row, std::span<std::int16_t> values) const {
  const auto r = static_cast<std::size_t>(row);
  for (std::size_t c = 0; c < values.size(); ++c) {
    double level = kCoastWobble * coastColumns_[c] * coastRows_[r];
    for (std::size_t k = 0; k < columnBlobs_.size(); ++k) {
      level += columnBlobs_[k][c] * rowBlobs_[k][r];
    }
    values[c] = level > kCoastLevel ? Elevation(level, ridgeColumns_[c] * ridgeRows_[r],
                                                hillColumns_[c] * hillRows_[r])
                                    : kGlobe10Ocean;
  }
}

// At least 1 m, so every land cell is above sea level.
std::int16_t Terrain::Elevation(double level, double ridge, double hill) {
  const double inland = level - kCoastLevel;
  const double hills = kHillMetres * std::min(1.0, inland / kHillsFullInland) * hill;
  return static_cast<std::int16_t>(
      std::lround(1 + kRisePerLevel * inland + kRidgeMetres * (1 + ridge) + hills));
}

}  // namespace globetile::bench
