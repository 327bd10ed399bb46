// A conversion with a box: the objects it writes, cut at the box, and the
// values its message counts, against boxes worked out by hand on E006N45
// (band 1: cells and rows 1/120 degree).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/text_output.h"
#include "engine/globe10/square_grid_source.h"
#include "engine/mif/mif_writer.h"
#include "engine/pass/conversion_pass.h"
#include "pass_fixture.h"

namespace globetile {
namespace {

using testing::CountOf;
using testing::LinesOf;

struct Converted {
  ConversionReport report;
  std::string mif;
  std::string mid;
};

Converted ConvertInBox(const std::string& tileName, const GeoBox& box, bool fuse) {
  const TileName tile = *ReadTileName(tileName);
  const GridDescription grid = GridOf(tile);
  const CutTile square{grid,
                       std::vector<std::int16_t>(static_cast<std::size_t>(grid.ValueCount()), 100)};
  SquareGridSource source(square);
  TextOutput mif;
  TextOutput mid;
  const ConversionOptions options{.fuseEqualCells = fuse, .box = box};
  MifMidWriter writer(mif.Buffer(), mid.Buffer());
  AnyGridTarget target(writer);
  Converted converted;
  converted.report = ConvertObjects(source, options, target);
  converted.mif = mif.Text();
  converted.mid = mid.Text();
  return converted;
}

// A box inside one cell: that cell, as the box itself.
TEST(BoxConversion, BoxInsideACellWritesThatCellCutToTheBox) {
  const Converted converted = ConvertInBox("E006N45.AVG", {6.001, 45.001, 6.002, 45.002}, false);
  ASSERT_TRUE(converted.report.completed) << converted.report.failure;
  EXPECT_EQ(LinesOf(converted.mif).front(), "RECT  6.001  45.002  6.002  45.001");
  EXPECT_EQ(converted.mid, " 100 \r\n");
  EXPECT_EQ(converted.report.completionMessage,
            "Processing completed.  1 values were transformed into  1 objects");
}

// Edges on cell lines keep the cells' own numbers: 30 by 30 whole cells.
TEST(BoxConversion, EdgesOnCellLinesWriteWholeCells) {
  const Converted converted = ConvertInBox("E006N45.AVG", {6.25, 45.5, 6.5, 45.75}, false);
  EXPECT_EQ(CountOf(converted.mif, "RECT "), 900);
  const std::vector<std::string> lines = LinesOf(converted.mif);
  EXPECT_EQ(lines.front(), "RECT  6.25  45.75  6.25833333333333  45.7416666666667");
  EXPECT_EQ(lines[lines.size() - 3], "RECT  6.49166666666667  45.5083333333333  6.5  45.5");
  EXPECT_EQ(converted.report.valueCount, 900);
}

// With fusion a row of one value is one run from the box's west edge to its
// east edge; the rows are those the box overlaps, the first cut at its
// north edge.
TEST(BoxConversion, FusedRunsAreCutAtTheBox) {
  const Converted converted = ConvertInBox("E006N45.AVG", {6.2, 45.5, 6.7, 45.51}, true);
  EXPECT_EQ(LinesOf(converted.mif),
            (std::vector<std::string>{"RECT  6.2  45.51  6.7  45.5083333333333", "   PEN(0,1,0)",
                                      "   BRUSH(2, 16777072, 16777072)",
                                      "RECT  6.2  45.5083333333333  6.7  45.5", "   PEN(0,1,0)",
                                      "   BRUSH(2, 16777072, 16777072)"}));
  EXPECT_EQ(converted.report.completionMessage,
            "Processing completed.  120 values were transformed into  2 objects");
}

// Nodes on the box's edge are written, those outside it are not; a node
// keeps its position accumulated step by step, a hair east of the line it
// is on.
TEST(BoxConversion, NodesInsideTheBoxOrOnItsEdgeAreWritten) {
  const Converted converted = ConvertInBox("E006N45.SW", {6.25, 45.5, 6.5, 45.75}, false);
  EXPECT_EQ(CountOf(converted.mif, "POINT "), 31 * 31);
  EXPECT_EQ(LinesOf(converted.mif).front(), "POINT  6.25000000000001  45.75");
  EXPECT_EQ(converted.report.valueCount, 31 * 31);
}

// A square the box does not reach writes nothing and counts no value.
TEST(BoxConversion, SquareOutsideTheBoxWritesNothing) {
  const Converted converted = ConvertInBox("E007N45.AVG", {6.5, 45, 7, 46}, true);
  EXPECT_TRUE(converted.report.completed);
  EXPECT_EQ(converted.mif, "");
  EXPECT_EQ(converted.report.completionMessage,
            "Processing completed.  0 values were transformed into  0 objects");
}

}  // namespace
}  // namespace globetile
