/*
 * Feeds one row of values through StartRun, AddToRun and CloseRun, in that order, then checks the
 * text written, the object count and the edges left in the state. SetUp hands the writer the
 * tile's edges first, because the run state itself holds only row and column indexes.
 */
#include "engine/pass/horizontal_fusion.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/files/text_output.h"
#include "engine/mif/mif_writer.h"
#include "engine/tile/grid_geometry.h"
#include "engine/tile/tile_grid.h"

namespace globetile {
namespace {

// Drives the run operations over one row as the cell loop does, so that the
// rule for each value can be checked without a tile file.
class FusionRow : public ::testing::Test {
 protected:
  static constexpr int kLongitude = 10;
  static constexpr int kColumns = 20;

  void SetUp() override {
    writer.UseLines(
        CellEdges(DeriveTileGrid({kLongitude, 85}, SelectLatitudeBand(85), TileKind::kAverage)));
  }

  // The row needs at least one value, because the first one opens the run.
  void Fuse(const std::vector<std::int16_t>& values) {
    state.north = 0;
    state.west = 0;
    state.east = 1;
    StartRun(state, values.front());
    for (std::size_t i = 1; i < values.size(); ++i) {
      // The second argument is the cell's east edge, one past its index: the value at index 3 ends
      // at edge 4.
      AddToRun(state, static_cast<int>(i) + 1, values[i]);
    }
    CloseRun(state);
  }

  // The order of these members matters: the writer takes both buffers and the state takes the
  // writer, so each must exist before its user.
  TextOutput mif;
  TextOutput mid;
  MifMidWriter writer{mif.Buffer(), mid.Buffer()};
  CellLoopState state{writer};
};

TEST_F(FusionRow, WorkedExampleRowGivesThreeRectangles) {
  std::vector<std::int16_t> row = {3, 3, 3, 8, 8};
  row.resize(kColumns, -32767);
  Fuse(row);
  EXPECT_EQ(state.objectCount, 3);
  // Cells are 0.05 degrees wide, so three of them from 10 reach 10.15 and five reach 10.25. The
  // values 3 and 8 get the same brush yet stay apart, since runs split on the value and not on the
  // colour.
  EXPECT_EQ(mif.Text(),
            "RECT  10  86  10.15  85.9916666666667\r\n"
            "   PEN(0,1,0)\r\n"
            "   BRUSH(2, 16777072, 16777072)\r\n"
            "RECT  10.15  86  10.25  85.9916666666667\r\n"
            "   PEN(0,1,0)\r\n"
            "   BRUSH(2, 16777072, 16777072)\r\n"
            "RECT  10.25  86  11  85.9916666666667\r\n"
            "   PEN(0,1,0)\r\n"
            "   BRUSH(2, 208, 208)\r\n");
  EXPECT_EQ(mid.Text(), " 3 \r\n 8 \r\n-32767 \r\n");
}

TEST_F(FusionRow, AlternatingValuesNeverResumeARun) {
  Fuse({1, 2, 1, 2});
  EXPECT_EQ(state.objectCount, 4);
  EXPECT_EQ(mid.Text(), " 1 \r\n 2 \r\n 1 \r\n 2 \r\n");
}

TEST_F(FusionRow, EqualRowIsOneRectangleEndingExactlyAtTheEastEdge) {
  Fuse(std::vector<std::int16_t>(kColumns, 0));
  EXPECT_EQ(state.objectCount, 1);
  EXPECT_EQ(state.west, 0);
  EXPECT_EQ(state.east, kColumns);
}

TEST_F(FusionRow, NeighbouringRunsShareTheirEdge) {
  Fuse({5, 5, 5, 7});
  // The last run begins at the edge where the one before it ended.
  EXPECT_EQ(state.west, 3);
  EXPECT_EQ(state.east, 4);
}

}  // namespace
}  // namespace globetile
