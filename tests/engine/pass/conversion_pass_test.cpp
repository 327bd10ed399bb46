/*
 * Runs whole conversions of small built tiles and checks the output text, the object counts, the
 * status messages and the settings afterwards. Apart from the test of empty directories, which
 * calls the pass directly, the tests hand values to a fixture that places them as a tile, converts
 * it and returns the report, the status calls and the texts of the .mif and .mid files. Values are
 * stored row by row from the north-west corner, so an index is (row - 1) * columns + (column - 1).
 * The expected coordinates come from the same number formatting and row edge functions that the
 * engine offers, so the comparisons are on exact text.
 */
#include "engine/pass/conversion_pass.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/mif/number_text.h"
#include "engine/tile/grid_geometry.h"
#include "pass_fixture.h"

namespace globetile {
namespace {

using testing::CountOf;
using testing::FileNamesIn;
using testing::FilledTile;
using testing::LinesOf;
using testing::PassFixture;

// Marks a cell without data. Its neighbour -32768 is an ordinary value, as the inclusion cases
// below check.
constexpr std::int16_t kMissing = -32767;
constexpr bool kFused = true;
constexpr bool kUnfused = false;
constexpr bool kAboveSeaLevelOnly = true;
constexpr bool kAllValues = false;

// Lines of a .mif file before its first object; line indexes into the output start from here.
constexpr int kHeaderLines = 7;

// The RECT lines of a .mif file, in order.
std::vector<std::string> RectLines(const std::string& mif) {
  std::vector<std::string> rects;
  for (const auto& line : LinesOf(mif)) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. The PEN and BRUSH lines that follow a rectangle are left out.
    if (line.rfind("RECT ", 0) == 0) rects.push_back(line);
  }
  return rects;
}

// NumberText puts a space where a minus sign would stand, so a non-negative number follows two
// spaces and a negative one only one: Rect(10, 86, 11, 85) gives "RECT  10  86  11  85".
std::string Rect(double x1, double y1, double x2, double y2) {
  return "RECT " + NumberText(x1) + " " + NumberText(y1) + " " + NumberText(x2) + " " +
         NumberText(y2);
}

TEST(ConversionPass, StatusHookIsCalledTwiceWithTheCompletionCounts) {
  PassFixture fixture;
  auto values = FilledTile("E120N45.AVG", kMissing);
  // Steps of 17 give 812 different cells, the last at index 811 * 17 = 13787, within the tile's
  // 14400. The other cells stay missing and write nothing without fusion, so the object count must
  // be 812.
  for (std::size_t i = 0; i < 812; ++i) values[i * 17] = 100;
  const auto outcome = fixture.Convert("E120N45.AVG", values, kUnfused, kAboveSeaLevelOnly);
  ASSERT_TRUE(outcome.report.completed) << outcome.report.failure;
  ASSERT_EQ(outcome.statusCalls.size(), 2u);
  EXPECT_EQ(outcome.statusCalls[0], "Processing under way");
  EXPECT_EQ(outcome.statusCalls[1],
            "Processing completed.  14400 values were transformed into  812 objects");
  EXPECT_EQ(outcome.report.completionMessage, outcome.statusCalls[1]);
  EXPECT_EQ(outcome.report.objectCount, 812);
  EXPECT_EQ(outcome.report.warning, "");
  EXPECT_EQ(CountOf(outcome.mid, "\r\n"), 812);
  EXPECT_EQ(CountOf(outcome.mif, "RECT "), 812);
}

// The count in the message is that of the grid, even though these tiles are wholly missing and
// yield no objects. Nodes lie on both borders of the tile, so .SW has one more row and column than
// cells would: 121 * 121 = 14641 against 120 * 120 = 14400, and 121 * 21 = 2541 in the narrower
// northern tile.
TEST(ConversionPass, ValueCountIsTheGridsWhateverTheKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"E010N85.SW", " 2541 values"},
      {"E120N45.SW", " 14641 values"},
      {"E120N45.MIN", " 14400 values"},
      {"E010S75.MAX", " 4800 values"},
  };
  for (const auto& [name, counted] : cases) {
    PassFixture fixture;
    const auto outcome = fixture.Convert(name, FilledTile(name, kMissing), kUnfused, kAllValues);
    ASSERT_TRUE(outcome.report.completed) << name << ": " << outcome.report.failure;
    EXPECT_NE(outcome.report.completionMessage.find(std::string("completed. ") + counted),
              std::string::npos)
        << outcome.report.completionMessage;
  }
}

// Missing cells are dropped without fusion even when all values are asked for. The attribute file
// must still be created, so that the pair is complete with no objects in it.
TEST(ConversionPass, AllMissingUnfusedLeavesTheHeaderAndAnEmptyAttributeFile) {
  PassFixture fixture;
  const auto outcome =
      fixture.Convert("E120N45.AVG", FilledTile("E120N45.AVG", kMissing), kUnfused, kAllValues);
  ASSERT_TRUE(outcome.report.completed);
  EXPECT_EQ(LinesOf(outcome.mif).size(), static_cast<std::size_t>(kHeaderLines));
  EXPECT_EQ(outcome.mid, "");
  EXPECT_TRUE(std::filesystem::exists(fixture.Destination().Path() / "E120N45a.mid"));
  EXPECT_EQ(outcome.report.completionMessage,
            "Processing completed.  14400 values were transformed into  0 objects");
}

TEST(ConversionPass, AllMissingFusedGivesOneRectanglePerRowAcrossTheTile) {
  PassFixture fixture;
  const auto outcome = fixture.Convert("W010S10.AVG", FilledTile("W010S10.AVG", kMissing), kFused,
                                       kAboveSeaLevelOnly);
  ASSERT_TRUE(outcome.report.completed);
  const auto rects = RectLines(outcome.mif);
  ASSERT_EQ(rects.size(), 120u);
  EXPECT_EQ(rects.front(), Rect(-10, -9, -9, RowSouthEdge(-10, 1)));
  // The last row's north edge is the south edge of row 119, and its own south edge is exactly the
  // tile's southern latitude.
  EXPECT_EQ(rects.back(), Rect(-10, RowSouthEdge(-10, 119), -9, -10));
  EXPECT_EQ(CountOf(outcome.mid, "-32767 \r\n"), 120);
}

struct InclusionCase {
  std::int16_t value;
  bool aboveSeaLevelOnly;
  bool written;
};

TEST(ConversionPass, InclusionRuleWithoutFusion) {
  const InclusionCase cases[] = {
      {1, kAboveSeaLevelOnly, true},   {0, kAboveSeaLevelOnly, false},
      {-5, kAboveSeaLevelOnly, false}, {-32767, kAboveSeaLevelOnly, false},
      {-5, kAllValues, true},          {0, kAllValues, true},
      {-32768, kAllValues, true},      {-32767, kAllValues, false},
  };
  for (const auto& c : cases) {
    PassFixture fixture;
    // With every other cell missing and fusion off, the attribute file holds the line of the first
    // cell or nothing at all.
    auto values = FilledTile("E010N85.AVG", kMissing);
    values[0] = c.value;
    const auto outcome = fixture.Convert("E010N85.AVG", values, kUnfused, c.aboveSeaLevelOnly);
    ASSERT_TRUE(outcome.report.completed);
    const std::string attribute = NumberText(c.value) + " \r\n";
    EXPECT_EQ(outcome.mid, c.written ? attribute : "") << "value " << c.value;
  }
}

TEST(ConversionPass, ExcludedCellsStillAdvanceTheEdges) {
  PassFixture fixture;
  auto values = FilledTile("E010N85.AVG", kMissing);
  values[1] = 7;  // row 1: missing, 7, missing, 9
  values[3] = 9;
  const auto outcome = fixture.Convert("E010N85.AVG", values, kUnfused, kAboveSeaLevelOnly);
  const auto rects = RectLines(outcome.mif);
  ASSERT_EQ(rects.size(), 2u);
  // This tile has 20 columns to a degree, so column 2 spans 10.05 to 10.1. The missing cell before
  // it writes nothing but must still move the edges, or the rectangle would start at 10.
  EXPECT_EQ(rects[0], Rect(10 + 1.0 / 20, 86, 10 + 2.0 / 20, RowSouthEdge(85, 1)));
  EXPECT_EQ(rects[1], Rect(10 + 3.0 / 20, 86, 10 + 4.0 / 20, RowSouthEdge(85, 1)));
}

// One value fills the whole tile, so runs carried across a row change would give fewer than 120
// rectangles.
TEST(ConversionPass, FusedRunsEndWithTheirRow) {
  PassFixture fixture;
  auto values = FilledTile("E010N85.AVG", 4);
  // Rows 1 and 2 identical; equal values across the row change.
  const auto outcome = fixture.Convert("E010N85.AVG", values, kFused, kAboveSeaLevelOnly);
  const auto rects = RectLines(outcome.mif);
  ASSERT_EQ(rects.size(), 120u);
  EXPECT_EQ(rects[0], Rect(10, 86, 11, RowSouthEdge(85, 1)));
  EXPECT_EQ(rects[1], Rect(10, RowSouthEdge(85, 1), 11, RowSouthEdge(85, 2)));
  EXPECT_EQ(outcome.report.objectCount, 120);
  EXPECT_EQ(outcome.report.completionMessage,
            "Processing completed.  2400 values were transformed into  120 objects");
}

TEST(ConversionPass, FusionWritesZerosAndMissingValuesWhateverTheSeaLevelOption) {
  PassFixture fixture;
  auto values = FilledTile("E010N85.AVG", 0);
  values[2399] = kMissing;  // last cell of the tile: its own run, written after the last value
  const auto outcome = fixture.Convert("E010N85.AVG", values, kFused, kAboveSeaLevelOnly);
  // Rows 1 to 119 give one run of zeros apiece; row 120 gives 19 zeros and then the missing cell,
  // so 119 + 2 = 121.
  EXPECT_EQ(outcome.report.objectCount, 121);
  const auto rects = RectLines(outcome.mif);
  EXPECT_EQ(rects.back(), Rect(10 + 19.0 / 20, RowSouthEdge(85, 119), 11, 85));
  EXPECT_EQ(LinesOf(outcome.mid).back(), "-32767 ");
}

TEST(ConversionPass, NodesAccumulateTheirPositions) {
  PassFixture fixture;
  auto values = FilledTile("W075S15.SW", kMissing);
  const int columns = 121;
  values[0] = -250;
  values[2] = 5;            // row 1, column 3: two steps east
  values[columns] = 6;      // row 2, column 1
  values[columns + 1] = 7;  // row 2, column 2
  const auto outcome = fixture.Convert("W075S15.SW", values, kUnfused, kAllValues);
  ASSERT_TRUE(outcome.report.completed);
  const double step = 1.0 / 120;
  const double secondRow = -14 - 1.0 / 120;
  const auto lines = LinesOf(outcome.mif);
  // A node takes two lines, POINT and SYMBOL, so four nodes add eight lines to the header and
  // their POINT lines stand at 7, 9, 11 and 13.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kHeaderLines + 8));
  EXPECT_EQ(lines[7], "POINT -75 -14");
  EXPECT_EQ(lines[8], "   SYMBOL(49, 65535,8)");
  // The step is added twice rather than doubled and added once, so the expected number goes
  // through the same successive additions as a walk along the row. The node at column 2 is missing
  // but still counts as a step.
  EXPECT_EQ(lines[9], "POINT " + NumberText(-75 + step + step) + " -14");
  EXPECT_EQ(lines[11], "POINT -75 " + NumberText(secondRow));
  EXPECT_EQ(lines[13], "POINT " + NumberText(-75 + step) + " " + NumberText(secondRow));
  EXPECT_EQ(outcome.mid, "-250 \r\n 5 \r\n 6 \r\n 7 \r\n");
}

TEST(ConversionPass, NodesAreNeverFused) {
  PassFixture fixture;
  const auto outcome =
      fixture.Convert("E010N85.SW", FilledTile("E010N85.SW", 3), kFused, kAboveSeaLevelOnly);
  EXPECT_EQ(outcome.report.objectCount, 2541);
  EXPECT_EQ(CountOf(outcome.mif, "POINT "), 2541);
}

// The pass works on the caller's settings and changes them: a directory without a closing
// separator gains one, and a directory that already ends in one is left alone rather than given a
// second.
TEST(ConversionPass, SeparatorsAreAppendedAndKept) {
  PassFixture fixture;
  fixture.PlaceTile("E010N85.AVG", FilledTile("E010N85.AVG", 1));
  auto settings = fixture.SettingsFor("E010N85.AVG", kUnfused, kAllValues);
  settings.destinationDirectory += '/';
  const std::string destination = settings.destinationDirectory;
  const auto outcome = fixture.Convert(settings);
  ASSERT_TRUE(outcome.report.completed);
  EXPECT_EQ(settings.destinationDirectory, destination);
  EXPECT_EQ(settings.sourceDirectory, fixture.Source().Text() + "/");
}

TEST(ConversionPass, EmptyDirectoriesBecomeTheRoot) {
  ConversionSettings settings;
  settings.tileFileName = "E010N85.AVG";
  settings.dataKind = "AVG";
  settings.tileLatitude = 85;
  settings.tileLongitude = 10;
  std::vector<std::string> statusCalls;
  const auto report =
      ConversionPass(settings, [&](const std::string& status) { statusCalls.push_back(status); });
  EXPECT_EQ(settings.destinationDirectory, "/");
  EXPECT_EQ(settings.sourceDirectory, "/");
  // The failure is expected only if the root folder holds no tile of that name. The tile is opened
  // before the first status call, so a failed open leaves the hook uncalled.
  if (!std::filesystem::exists("/E010N85.AVG")) {
    EXPECT_FALSE(report.completed);
    EXPECT_EQ(report.failure, "Cannot open the tile /E010N85.AVG: No such file or directory");
    EXPECT_TRUE(statusCalls.empty());
  }
}

// The 2300 values that the file lacks count as missing and write nothing without fusion, leaving
// 100 objects. A short file is a warning, not a failure, so both status calls are still made.
TEST(ConversionPass, ShortTileCompletesWithAWarning) {
  PassFixture fixture;
  std::vector<std::int16_t> values(100, 5);
  const auto outcome = fixture.Convert("E010N85.AVG", values, kUnfused, kAllValues);
  ASSERT_TRUE(outcome.report.completed);
  EXPECT_EQ(outcome.report.objectCount, 100);
  EXPECT_EQ(
      outcome.report.warning,
      "Warning: the tile file holds only 100 of the 2400 values expected; the rest were taken "
      "as missing (-32767).");
  EXPECT_EQ(outcome.statusCalls.size(), 2u);
}

TEST(ConversionPass, TruncatedTileFusedTakesTheRestAsMissing) {
  PassFixture fixture;
  std::vector<std::int16_t> values(30, 5);  // row 1 whole, half of row 2
  const auto outcome = fixture.Convert("E010N85.AVG", values, kFused, kAllValues);
  ASSERT_TRUE(outcome.report.completed);
  // Row 1: one run of 5; row 2: 5 for ten cells, then missing; 118 rows
  // missing.
  EXPECT_EQ(outcome.report.objectCount, 1 + 2 + 118);
  // Index 2 is the missing run of row 2, after row 1's single run and the ten cells of 5. It
  // starts at 10 + 10 / 20 = 10.5 and reaches the east edge.
  EXPECT_EQ(RectLines(outcome.mif)[2], Rect(10.5, RowSouthEdge(85, 1), 11, RowSouthEdge(85, 2)));
  EXPECT_NE(outcome.report.warning.find("holds only 30 of the 2400"), std::string::npos);
}

TEST(ConversionPass, LongTileReadsOnlyItsGrid) {
  PassFixture fixture;
  auto values = FilledTile("E010N85.AVG", kMissing);
  // The surplus values are 9, which would be written under these options, so an object count of 0
  // shows that none of them was taken as a cell.
  values.resize(values.size() + 50, 9);
  const auto outcome = fixture.Convert("E010N85.AVG", values, kUnfused, kAllValues);
  ASSERT_TRUE(outcome.report.completed);
  EXPECT_EQ(outcome.report.objectCount, 0);
  EXPECT_EQ(
      outcome.report.warning,
      "Warning: the tile file is longer than expected; only its first 2400 values were read.");
}

TEST(ConversionPass, ReplacesAnExistingPairAndLeavesNoTemporaryFiles) {
  PassFixture fixture;
  const auto folder = fixture.Destination().Path();
  testing::WriteBytes(folder / "E010N85a.mif", "old geometry");
  testing::WriteBytes(folder / "E010N85a.mid", "old attributes");
  const auto outcome =
      fixture.Convert("E010N85.AVG", FilledTile("E010N85.AVG", 2), kUnfused, kAllValues);
  ASSERT_TRUE(outcome.report.completed);
  EXPECT_EQ(CountOf(outcome.mid, " 2 \r\n"), 2400);
  // Comparing the folder's whole listing, not just the two files, makes any leftover temporary
  // file fail the test.
  EXPECT_EQ(FileNamesIn(folder), (std::vector<std::string>{"E010N85a.mid", "E010N85a.mif"}));
}

}  // namespace
}  // namespace globetile
