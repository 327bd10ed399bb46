// Byte-exact outputs of small built tiles. The files under golden/ were
// checked by hand against the output format; to rewrite them after a
// deliberate change of format, run with GLOBETILE_UPDATE_GOLDEN=1 and review
// the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "pass_fixture.h"

namespace globetile {
namespace {

using testing::FileBytes;
using testing::FilledTile;
using testing::PassFixture;
using testing::WriteBytes;

constexpr std::int16_t kMissing = -32767;

struct Placement {
  int row;
  int column;
  std::int16_t value;
};

struct GoldenCase {
  const char* name;  // golden/<name>.mif and .mid
  const char* tile;
  int columns;
  bool fuse;
  bool aboveSeaLevelOnly;
  std::vector<Placement> placements;  // over a tile of missing values
};

// Row 1 is the fusion example; row 2 walks the colour steps on both sides of
// sea level; the last row reaches the tile's south-east corner.
const std::vector<Placement> kHighLatitudeCells = {
    {1, 1, 3},      {1, 2, 3},    {1, 3, 3},      {1, 4, 8},      {1, 5, 8},    {2, 1, 0},
    {2, 2, -5},     {2, 3, 1},    {2, 4, 199},    {2, 5, 200},    {2, 6, 999},  {2, 7, 1000},
    {2, 8, -32768}, {2, 9, -200}, {2, 10, -1000}, {2, 11, 32767}, {2, 12, 600}, {2, 13, -600},
    {2, 14, -800},  {2, 15, 400}, {120, 19, 12},  {120, 20, 12},
};

const std::vector<Placement> kDiscreteNodes = {
    {1, 1, -250}, {1, 2, 0}, {1, 121, 45}, {2, 1, 1200}, {61, 61, -3}, {121, 121, 7}, {121, 120, 7},
};

const std::vector<Placement> kTileCorners = {
    {1, 1, 10}, {1, 2, 11}, {60, 60, -1}, {120, 1, 12}, {120, 120, 13},
};

const std::vector<Placement> kSouthWestCorner = {
    {1, 1, 2800},
    {1, 2, 2800},
    {120, 1, -40},
    {120, 20, -40},
};

const GoldenCase kCases[] = {
    {"avg_unfused_above_sea_level", "E010N85.AVG", 20, false, true, kHighLatitudeCells},
    {"avg_unfused_all_values", "E010N85.AVG", 20, false, false, kHighLatitudeCells},
    {"min_fused_above_sea_level", "e010n85.min", 20, true, true, kHighLatitudeCells},
    {"max_fused_all_values", "E010N85.MAX", 20, true, false, kHighLatitudeCells},
    {"sw_above_sea_level", "w075s15.sw", 121, false, true, kDiscreteNodes},
    {"sw_all_values", "w075s15.sw", 121, false, false, kDiscreteNodes},
    {"origin_avg_all_values", "E000N00.AVG", 120, false, false, kTileCorners},
    {"origin_west_south_avg_all_values", "W001S01.AVG", 120, false, false, kTileCorners},
    {"south_west_corner_max_fused", "W180S90.MAX", 20, true, true, kSouthWestCorner},
};

std::vector<std::int16_t> BuildTile(const GoldenCase& c) {
  auto values = FilledTile(c.tile, kMissing);
  for (const auto& p : c.placements) {
    values.at(static_cast<std::size_t>((p.row - 1) * c.columns + (p.column - 1))) = p.value;
  }
  return values;
}

void ExpectMatchesGolden(const std::string& actual, const std::filesystem::path& golden) {
  if (std::getenv("GLOBETILE_UPDATE_GOLDEN") != nullptr) WriteBytes(golden, actual);
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
  // Compared whole so that any byte, CR LF and trailing spaces included,
  // counts.
  EXPECT_EQ(actual, FileBytes(golden)) << golden;
}

class GoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutput, MatchesByteForByte) {
  const GoldenCase& c = GetParam();
  PassFixture fixture;
  const auto outcome = fixture.Convert(c.tile, BuildTile(c), c.fuse, c.aboveSeaLevelOnly);
  ASSERT_TRUE(outcome.report.completed) << outcome.report.failure;
  const std::filesystem::path folder = GLOBETILE_GOLDEN_DIR;
  ExpectMatchesGolden(outcome.mif, folder / (std::string(c.name) + ".mif"));
  ExpectMatchesGolden(outcome.mid, folder / (std::string(c.name) + ".mid"));
}

INSTANTIATE_TEST_SUITE_P(SmallTiles, GoldenOutput, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace globetile
