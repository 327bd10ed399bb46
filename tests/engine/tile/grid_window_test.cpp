// The values a box holds, against windows worked out by hand: a cell is in
// when its area overlaps the box's interior, a node when it lies inside the
// box or on its edge; edges given in decimals meet the grid lines they mean.
#include "engine/tile/grid_window.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/tile/tile_name.h"

namespace globetile {
namespace {

struct WindowCase {
  const char* name;
  const char* tile;
  GeoBox box;
  int firstColumn, endColumn, firstRow, endRow;
  // Which of the window's outer edges the box cuts: west, east, north, south.
  bool cuts[4];
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c) { return out << c.name; }

class BoxWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(BoxWindow, HoldsTheValuesWorkedOutByHand) {
  const WindowCase& c = GetParam();
  const TileName tile = *ReadTileName(c.tile);
  const GridWindow window = WindowOf(c.box, GridOf(tile));
  EXPECT_EQ(window.firstColumn, c.firstColumn);
  EXPECT_EQ(window.endColumn, c.endColumn);
  EXPECT_EQ(window.firstRow, c.firstRow);
  EXPECT_EQ(window.endRow, c.endRow);
  EXPECT_EQ(window.cutWest.has_value(), c.cuts[0]);
  EXPECT_EQ(window.cutEast.has_value(), c.cuts[1]);
  EXPECT_EQ(window.cutNorth.has_value(), c.cuts[2]);
  EXPECT_EQ(window.cutSouth.has_value(), c.cuts[3]);
  EXPECT_EQ(window.cutWest.value_or(c.box.west), c.box.west);
  EXPECT_EQ(window.cutSouth.value_or(c.box.south), c.box.south);
  EXPECT_EQ(window.ValueCount(),
            window.IsEmpty() ? 0 : (c.endColumn - c.firstColumn) * (c.endRow - c.firstRow));
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, BoxWindow,
    ::testing::Values(
        // 6.25 is column edge 30, 45.75 row edge 30 from the north.
        WindowCase{"EdgesOnCellLines", "E006N45.AVG", {6.25, 45.5, 6.5, 45.75}, 30, 60, 30, 60, {}},
        // (6.1 - 6) * 120 is 11.99999999999996: the line of column edge 12.
        WindowCase{
            "DecimalsMeetTheirLines", "E006N45.AVG", {6.1, 45.9, 6.2, 46}, 12, 24, 0, 12, {}},
        WindowCase{"InsideOneCell",
                   "E006N45.AVG",
                   {6.001, 45.001, 6.002, 45.002},
                   0,
                   1,
                   119,
                   120,
                   {true, true, true, true}},
        // A box beyond the square takes it to its edges, uncut.
        WindowCase{
            "WholeSquareOfALargerBox", "E006N45.AVG", {5.5, 44.5, 7.5, 46.5}, 0, 120, 0, 120, {}},
        WindowCase{"WestSquareOfTwo", "E006N45.AVG", {6.9, 45.2, 7.1, 45.3}, 108, 120, 84, 96, {}},
        WindowCase{"EastSquareOfTwo", "E007N45.AVG", {6.9, 45.2, 7.1, 45.3}, 0, 12, 84, 96, {}},
        // XMAX on the square's west edge overlaps none of its cells.
        WindowCase{"BoxEndingOnTheWestEdge", "E007N45.AVG", {6.5, 45, 7, 46}, 0, 0, 0, 120, {}},
        // South of 50 degrees 120 columns, north of it 60 of two GLOBE cells.
        WindowCase{"BandOneBelowTheEdge", "E006N49.AVG", {6.3, 49.9, 6.4, 50.1}, 36, 48, 0, 12, {}},
        WindowCase{
            "BandTwoAboveTheEdge", "E006N50.AVG", {6.3, 49.9, 6.4, 50.1}, 18, 24, 108, 120, {}},
        // 6.31 is 37.2 GLOBE cells: inside column 18, which spans 36 to 38.
        WindowCase{"BandTwoCellCut",
                   "E006N50.AVG",
                   {6.31, 49.9, 6.4, 50.1},
                   18,
                   24,
                   108,
                   120,
                   {true, false, false, false}},
        WindowCase{"SouthernHemisphere",
                   "W075S15.AVG",
                   {-74.995, -14.5, -74.5, -14.004},
                   0,
                   60,
                   0,
                   60,
                   {true, false, true, false}},
        // Nodes on the box's edge are in: 31 of them each way.
        WindowCase{"NodesOnTheEdge", "E006N45.SW", {6.25, 45.5, 6.5, 45.75}, 30, 61, 30, 61, {}},
        WindowCase{
            "NodesInsideOnly", "E006N45.SW", {6.251, 45.501, 6.499, 45.749}, 31, 60, 31, 60, {}},
        // Band 2 nodes lie two GLOBE cells apart.
        WindowCase{"NodesOfBandTwo", "E006N50.SW", {6.3, 50.2, 6.4, 50.3}, 18, 25, 84, 97, {}}),
    [](const ::testing::TestParamInfo<WindowCase>& windowCase) {
      return std::string(windowCase.param.name);
    });

// The rounded-out pixels of a box, and the squares it needs, in whole cells.
TEST(GlobeCells, BoxIsRoundedOutToWholeCells) {
  const CellBox cells = GlobeCellsOf({5.73, 49.44, 6.53, 50.19});
  EXPECT_EQ(cells.west, 687);    // 687.6
  EXPECT_EQ(cells.east, 784);    // 783.6
  EXPECT_EQ(cells.south, 5932);  // 5932.8
  EXPECT_EQ(cells.north, 6023);  // 6022.8
  const CellBox west = GlobeCellsOf({-0.5, -0.25, -0.1, 0.1});
  EXPECT_EQ(west.west, -60);
  EXPECT_EQ(west.east, -12);
  EXPECT_EQ(west.south, -30);
  EXPECT_EQ(west.north, 12);
  EXPECT_EQ(DegreeOfCell(-1), -1);
  EXPECT_EQ(DegreeOfCell(-120), -1);
  EXPECT_EQ(DegreeOfCell(-121), -2);
  EXPECT_EQ(DegreeOfCell(119), 0);
}

}  // namespace
}  // namespace globetile
