/*
 * Checks how GLOBE 1.0 cells become tile cells, using bands built in memory instead of files. The
 * tests start with the arithmetic on one group of cells, then cut whole squares out of a
 * one-degree band, and last read a finished tile back through a grid source. The cutting tests
 * fill the band with ocean and mark a few cells, so a value taken from a wrong row or column shows
 * up as an extra or changed tile cell. Ocean goes in as kOcean and comes out as kMissing, and the
 * helpers that look for data rely on that.
 */
#include "engine/globe10/square_cut.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/square_grid_source.h"

namespace globetile {
namespace {

constexpr std::int16_t kOcean = kGlobe10Ocean;
constexpr std::int16_t kMissing = kMissingValue;
// One degree of latitude across the full width of a file, stored row by row; SetBandValue depends
// on this layout.
constexpr std::size_t kBandValues = std::size_t{kGlobe10RowsPerDegree} * kGlobe10Columns;

// The cells that make up one tile cell, with the result expected for each kind of tile.
struct CombineCase {
  std::vector<std::int16_t> cells;
  std::int16_t average;
  std::int16_t minimum;
  std::int16_t maximum;
};

// Ocean and missing cells count neither in the sum nor in the divisor: 10, missing, 20, ocean
// gives 30 / 2 = 15, not 30 / 4. Halves move away from zero on both sides, so 1.5 becomes 2 and
// -1.5 becomes -2. Six cells of 32767 add up to 196602, so the sum needs more than 16 bits. The
// mean of -32768 and -32766 is -32767, and the result expected is one lower, so that land does not
// turn into missing data.
TEST(CombineCells, CountsOnlyCellsHoldingDataAndRoundsHalvesAwayFromZero) {
  const std::vector<CombineCase> cases = {
      // k = 1 (band 1): the GLOBE value itself, or missing for ocean.
      {{1234}, 1234, 1234, 1234},
      {{-7}, -7, -7, -7},
      {{0}, 0, 0, 0},
      {{-32768}, -32768, -32768, -32768},
      {{kOcean}, kMissing, kMissing, kMissing},
      {{kMissing}, kMissing, kMissing, kMissing},
      // k = 2
      {{1, 2}, 2, 1, 2},
      {{-1, -2}, -2, -2, -1},
      {{1, -2}, -1, -2, 1},
      {{kOcean, 7}, 7, 7, 7},
      {{kMissing, kOcean}, kMissing, kMissing, kMissing},
      // A mean that would read as missing, from cells GLOBE does not hold.
      {{-32768, -32766}, -32768, -32768, -32766},
      // k = 3
      {{2, 3, 3}, 3, 2, 3},
      {{1, 1, 2}, 1, 1, 2},
      {{-2, -3, -3}, -3, -3, -2},
      {{5, kOcean, 6}, 6, 5, 6},
      {{kOcean, kOcean, kOcean}, kMissing, kMissing, kMissing},
      // k = 4
      {{1, 2, 3, 4}, 3, 1, 4},
      {{-1, -2, -3, -4}, -3, -4, -1},
      {{10, kMissing, 20, kOcean}, 15, 10, 20},
      {{kOcean, -499, kOcean, -501}, -500, -501, -499},
      // k = 6
      {{1, 2, 3, 4, 5, 6}, 4, 1, 6},
      {{32767, 32767, 32767, 32767, 32767, 32767}, 32767, 32767, 32767},
      {{-32768, -32768, -32768, -32768, -32768, -32768}, -32768, -32768, -32768},
      {{kOcean, kOcean, kOcean, kOcean, kOcean, 3}, 3, 3, 3},
      {{kMissing, kOcean, kMissing, kOcean, kMissing, kOcean}, kMissing, kMissing, kMissing},
  };
  for (const CombineCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.cells));
    EXPECT_EQ(CombineCells(c.cells, TileKind::kAverage), c.average);
    EXPECT_EQ(CombineCells(c.cells, TileKind::kMinimum), c.minimum);
    EXPECT_EQ(CombineCells(c.cells, TileKind::kMaximum), c.maximum);
  }
}

// The name serves only for test output; the cut works from the coordinates in square, which have
// to be kept in step with it by hand.
struct CutCase {
  const char* squareName;
  Square square;
  // Longitude of the band's column 0, from which the square's columns are counted.
  int fileWestLongitude;
  // How many neighbouring GLOBE cells of a row go into one tile cell, called k below; it grows
  // towards the poles.
  int cellsPerTileCell;
  // Tile cells combining 1 ... k and 10, 20 ... 10k.
  std::int16_t firstAverage;
  std::int16_t lastAverage;
};

// (index, value) of every tile cell that is not missing.
std::vector<std::pair<std::size_t, std::int16_t>> CellsHoldingData(
    const std::vector<std::int16_t>& tile) {
  std::vector<std::pair<std::size_t, std::int16_t>> cells;
  for (std::size_t i = 0; i < tile.size(); ++i) {
    if (tile[i] != kMissing) cells.emplace_back(i, tile[i]);
  }
  return cells;
}

// Columns outside the band are dropped, because the 9999 guards of a square at a file's edge fall
// there. Without the check, column -1 of row 0 would index before the values, and column 10800
// would land in the next row or past the end.
void SetBandValue(Globe10Band& band, int row, int column, std::int16_t value) {
  if (column < 0 || column >= kGlobe10Columns) return;
  band.values[static_cast<std::size_t>(row * kGlobe10Columns + column)] = value;
}

// An ocean band where the square's north-west tile cell is made of the GLOBE
// cells 1 ... k and its south-east one of 10 ... 10k; the GLOBE cells just
// outside the square hold a value that would show if they were taken.
Globe10Band MarkedBand(const CutCase& c) {
  Globe10Band band{c.fileWestLongitude, c.square.latitude,
                   std::vector<std::int16_t>(kBandValues, kOcean)};
  // For W100N60 in the file starting at -180, west is 80 * 120 = 9600 and east is 9719.
  const int west = (c.square.longitude - c.fileWestLongitude) * kGlobe10RowsPerDegree;
  const int east = west + kGlobe10RowsPerDegree - 1;
  const int k = c.cellsPerTileCell;
  // With k = 3 the north-west cells hold 1, 2, 3 and the south-east ones, ending at column east,
  // hold 10, 20, 30; the averages are 2 and 20.
  for (int i = 0; i < k; ++i) {
    SetBandValue(band, 0, west + i, static_cast<std::int16_t>(i + 1));
    SetBandValue(band, kCellRowCount - 1, east - k + 1 + i,
                 static_cast<std::int16_t>(10 * (i + 1)));
  }
  // The guards stand in the same two rows as the marks, so a cut shifted by one column would pull
  // a 9999 into a marked tile cell.
  for (const int row : {0, kCellRowCount - 1}) {
    SetBandValue(band, row, west - 1, 9999);
    SetBandValue(band, row, east + 1, 9999);
  }
  return band;
}

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.squareName; }

class CutSquareInBand : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutSquareInBand, TileCellsTakeTheirOwnKCellsOfTheSquare) {
  const CutCase& c = GetParam();
  const Globe10Band band = MarkedBand(c);
  // The tile keeps all 120 rows and divides only the columns by k: 14400 cells for k = 1, 2400 for
  // k = 6.
  const auto tileCells = static_cast<std::size_t>(kCellRowCount * 120 / c.cellsPerTileCell);
  const std::int16_t k = static_cast<std::int16_t>(c.cellsPerTileCell);
  const std::int16_t tenK = static_cast<std::int16_t>(10 * k);
  // The first and last tile cells are the only ones expected to hold data; the rest combine
  // nothing but ocean.
  const std::vector<std::pair<TileKind, std::vector<std::pair<std::size_t, std::int16_t>>>>
      expected = {{TileKind::kAverage, {{0, c.firstAverage}, {tileCells - 1, c.lastAverage}}},
                  {TileKind::kMinimum, {{0, 1}, {tileCells - 1, 10}}},
                  {TileKind::kMaximum, {{0, k}, {tileCells - 1, tenK}}}};
  for (const auto& [kind, cells] : expected) {
    SCOPED_TRACE(FactsOf(kind).nameEnd);
    const std::vector<std::int16_t> tile = CutSquare(band, c.square, kind).values;
    // A wrong size ends the test here, since the index of the last cell means nothing in a tile of
    // another width.
    ASSERT_EQ(tile.size(), tileCells);
    EXPECT_EQ(CellsHoldingData(tile), cells);
  }
}

// The squares cover each k on both hemispheres where it changes with latitude, and several touch
// the west or east edge of their file.
INSTANTIATE_TEST_SUITE_P(EveryLatitudeBand, CutSquareInBand,
                         ::testing::Values(CutCase{"E006N10", {6, 10}, 0, 1, 1, 10},
                                           CutCase{"E000N49", {0, 49}, 0, 1, 1, 10},
                                           CutCase{"E089S50", {89, -50}, 0, 1, 1, 10},
                                           CutCase{"W100N60", {-100, 60}, -180, 2, 2, 15},
                                           CutCase{"E000N50", {0, 50}, 0, 2, 2, 15},
                                           CutCase{"E000S51", {0, -51}, 0, 2, 2, 15},
                                           CutCase{"E100N72", {100, 72}, 90, 3, 2, 20},
                                           CutCase{"W075S71", {-75, -71}, -90, 3, 2, 20},
                                           CutCase{"W090N77", {-90, 77}, -90, 4, 3, 25},
                                           CutCase{"E010S80", {10, -80}, 0, 4, 3, 25},
                                           CutCase{"E179N85", {179, 85}, 90, 6, 4, 35},
                                           CutCase{"W180S90", {-180, -90}, -180, 6, 4, 35}),
                         [](const ::testing::TestParamInfo<CutCase>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique, which the square names satisfy.
                           return std::string(param.param.squareName);
                         });

TEST(CutSquare, AnOpenOceanSquareHoldsNoData) {
  const Square square{20, 60};
  Globe10Band band{0, 60, std::vector<std::int16_t>(kBandValues, kOcean)};
  // A missing value among the ocean cells must not count as data either.
  SetBandValue(band, 5, 20 * kGlobe10RowsPerDegree + 7, kMissing);
  EXPECT_FALSE(HoldsData(CutSquare(band, square, TileKind::kAverage).values));
  // Sea level is land.
  SetBandValue(band, 5, 20 * kGlobe10RowsPerDegree + 8, 0);
  EXPECT_TRUE(HoldsData(CutSquare(band, square, TileKind::kAverage).values));
  // This kind gives no values at all, even though the square now holds a land cell.
  EXPECT_TRUE(CutSquare(band, square, TileKind::kDiscrete).values.empty());
}

// Reads of 2, 3 and 3 values from a tile of 3 show that the position carries over between calls,
// that a read crossing the end is filled up with missing values, and that running past the end is
// not a failure.
TEST(SquareGridSource, YieldsTheTileThenMissingValues) {
  const CutTile tile{{}, {4, -5, 6}};
  SquareGridSource source(tile);
  std::vector<std::int16_t> first(2);
  source.ReadValues(first);
  EXPECT_EQ(first, (std::vector<std::int16_t>{4, -5}));
  std::vector<std::int16_t> rest(3);
  source.ReadValues(rest);
  EXPECT_EQ(rest, (std::vector<std::int16_t>{6, kMissing, kMissing}));
  source.ReadValues(rest);
  EXPECT_EQ(rest, (std::vector<std::int16_t>(3, kMissing)));
  EXPECT_EQ(source.Failure(), "");
}

}  // namespace
}  // namespace globetile
