/*
 * Checks how breaks between elevation bands are parsed, how values fall into the bands they bound,
 * and how the bands are filled. Breaks come from an interval, a written list or a palette; the two
 * text parsers report failure through a problem string, empty on success. The same breaks then go
 * into ElevationBands or MakeBandLayer, where a band's index also picks its fill.
 */
#include "engine/shapes/level_breaks.h"

#include <gtest/gtest.h>

#include "engine/shapes/band_layer.h"
#include "engine/shapes/elevation_bands.h"

namespace globetile {
namespace {

TEST(LevelBreaks, IntervalBreaksAtEveryMultipleWithinTheValues) {
  const ParsedBreaks parsed = BreaksEvery("10000");
  ASSERT_EQ(parsed.problem, "");
  EXPECT_EQ(parsed.breaks, (std::vector<double>{-30000, -20000, -10000, 0, 10000, 20000, 30000}));
  // Close under the count that is refused: 100001 levels are too many in the list test below.
  EXPECT_EQ(BreaksEvery("0.7").problem, "");  // 93,623 levels
}

TEST(LevelBreaks, ListedLevelsAreTakenAsGiven) {
  const ParsedBreaks parsed = BreaksListed("-10,0,0.5,200");
  ASSERT_EQ(parsed.problem, "");
  EXPECT_EQ(parsed.breaks, (std::vector<double>{-10, 0, 0.5, 200}));
}

// The problem is a fragment to be found in the message, not the whole of it.
struct UsageCase {
  std::string option;
  std::string text;
  std::string problem;
};

TEST(LevelBreaks, SayWhyTheyCannotBeTaken) {
  const UsageCase cases[] = {
      {"--interval", "0", "--interval 0: the interval must be more than 0 m"},
      {"--interval", "-50", "--interval -50: the interval must be more than 0 m"},
      {"--interval", "ten", "--interval wants a number of metres, not ten"},
      {"--interval", "10m", "--interval wants a number of metres, not 10m"},
      {"--interval", "0.5", "--interval 0.5 gives 131071 levels within the values' range"},
      {"--levels", "100,50", "ascending, each above the one before: 50 follows 100"},
      {"--levels", "100,100", "ascending, each above the one before: 100 follows 100"},
      {"--levels", "100,,200", "\"\" is not one"},
      {"--levels", "1,x", "\"x\" is not one"},
  };
  // The 131071 levels at 0.5 m are 65535 multiples on each side of zero and zero itself, those
  // strictly between -32768 and 32768.
  for (const UsageCase& test : cases) {
    const ParsedBreaks parsed =
        test.option == "--interval" ? BreaksEvery(test.text) : BreaksListed(test.text);
    EXPECT_NE(parsed.problem.find(test.problem), std::string::npos)
        << test.option << " " << test.text << ": " << parsed.problem;
    EXPECT_TRUE(parsed.breaks.empty());
  }
  // Zero and 1 to 100000 make 100001 ascending entries, so only their number can be refused.
  std::string many = "0";
  for (int level = 1; level <= 100000; ++level) {
    many += ',';
    many += std::to_string(level);
  }
  EXPECT_NE(BreaksListed(many).problem.find("100001 levels"), std::string::npos);
}

// gdaldem's step idiom is one break; a lone entry another.
TEST(LevelBreaks, PaletteEntriesCloserThanACentimetreAreOneBreak) {
  // 10.001 and 10 lie 0.001 apart and merge into the lower; 500 and 500.02 lie 0.02 apart and both
  // stay. The entries are out of order, the breaks ascend.
  const ColourTable table(
      {{10.001, {0, 255, 0}}, {10, {255, 0, 0}}, {500, {0, 0, 255}}, {500.02, {1, 1, 1}}},
      std::nullopt);
  EXPECT_EQ(BreaksOfPalette(table), (std::vector<double>{10, 500, 500.02}));
}

TEST(ElevationBands, RunFromOneBreakUpToTheNext) {
  // The outer breaks lie beyond the 16-bit values, so Lower and Upper clamp them to -32768 and
  // 32768, the latter one past the greatest value because a band excludes its upper break.
  const ElevationBands bands({-40000, 0, 100, 40000});
  ASSERT_EQ(bands.Count(), 3);
  EXPECT_EQ(bands.BandOf(-32768), 0);
  EXPECT_EQ(bands.BandOf(-1), 0);
  EXPECT_EQ(bands.BandOf(0), 1);
  EXPECT_EQ(bands.BandOf(99), 1);
  EXPECT_EQ(bands.BandOf(100), 2);
  EXPECT_EQ(bands.BandOf(32767), 2);
  EXPECT_EQ(bands.Lower(0), -32768);
  EXPECT_EQ(bands.Upper(0), 0);
  EXPECT_EQ(bands.Lower(2), 100);
  EXPECT_EQ(bands.Upper(2), 32768);
}

// Without a palette, neighbouring bands never share a colour, and the land
// begins its cycle at 0 m as the cells do.
TEST(BandLayer, CycleFillsGoFromZeroUpAndDown) {
  const BandLayer layer = MakeBandLayer(BreaksEvery(100).breaks, nullptr);
  const int land = layer.bands.BandOf(50);
  const int sea = layer.bands.BandOf(-50);
  EXPECT_EQ(layer.fills[static_cast<std::size_t>(land)].colour, 0xFFFF70);
  EXPECT_EQ(layer.fills[static_cast<std::size_t>(land + 1)].colour, 0xFFFF40);
  // Five bands up, 500 to 600 m, the land colours start again.
  EXPECT_EQ(layer.fills[static_cast<std::size_t>(land + 5)].colour, 0xFFFF70);
  EXPECT_EQ(layer.fills[static_cast<std::size_t>(sea)].colour, 0xA0FFFF);
  EXPECT_EQ(layer.fills[static_cast<std::size_t>(sea - 1)].colour, 0x00FFFF);
  // Starting at 1 compares each band with the one below, including the pair that meets at 0 m.
  for (std::size_t band = 1; band < layer.fills.size(); ++band) {
    EXPECT_NE(layer.fills[band].colour, layer.fills[band - 1].colour);
  }
}

TEST(BandLayer, PaletteFillsAreTheColourAtTheBandsMiddle) {
  const ColourTable table({{0, {0, 0, 0}}, {100, {200, 100, 0, 128}}}, std::nullopt);
  // Two breaks give three bands: below 0, 0 to 100 with its middle at 50, and from 100 up, which
  // keeps the last entry's alpha.
  const BandLayer layer = MakeBandLayer({0, 100}, &table);
  EXPECT_EQ(layer.fills[1].colour, MifColour(table.ColourOf(50)));
  EXPECT_EQ(layer.fills[2].alpha, 128);
}

}  // namespace
}  // namespace globetile
