// Both layers of shapes from one reading of a square: the same objects, in
// the same order, as a conversion of each layer alone.

#include "engine/pass/grid_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/text_output.h"
#include "engine/globe10/square_grid_source.h"
#include "engine/pass/pair_text.h"
#include "engine/shapes/band_layer.h"
#include "engine/shapes/band_tracer.h"
#include "engine/shapes/contour_layer.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_name.h"

namespace globetile {
namespace {

struct Written {
  int objects = 0;
  std::string mif;
  std::string mid;
  // Shapes handed back instead of being written, so a layer's result is the written objects and
  // these together.
  std::vector<ShapeObject> heldPolygons;
  std::size_t heldLineFragments = 0;
};

// A hill with a missing patch and the ocean in a corner, so that bands and
// lines both reach the square's edges and end at missing cells.
CutTile Hill(const std::string& tileName) {
  // The grid's size comes from the tile's name, so the hill is placed relative to its rows and
  // columns and works for either tile in the test.
  const GridDescription grid = GridOf(*ReadTileName(tileName));
  CutTile tile{grid, {}};
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      // The peak lies halfway down the rows and a third of the way across. On a grid of 120 by 120
      // that is row 60, column 40, where the value is 900; 50 cells away it is 450.
      const double distance = std::hypot(row - grid.rows / 2.0, column - grid.columns / 3.0);
      std::int16_t value = static_cast<std::int16_t>(900 - 9 * distance);
      if (row > grid.rows - 10 && column > grid.columns - 10) value = -500;
      // Integer division picks a block: rows 21 to 27 and columns 20 to 24, counted from 0. Coming
      // last, this assignment wins over the two before it.
      if (row / 7 == 3 && column / 5 == 4) value = kMissingValue;
      // Values are appended row by row, so the loops must keep rows outside columns.
      tile.values.push_back(value);
    }
  }
  return tile;
}

Written Convert(const CutTile& tile, const ConversionOptions& options) {
  SquareGridSource source(tile);
  TextOutput mif;
  TextOutput mid;
  Written written;
  // All four sides are named here, unlike a conversion that holds shapes for some sides only.
  HeldPolygons held{kWestSide | kEastSide | kNorthSide | kSouthSide, nullptr, {}};
  HeldContours heldContours;
  // A layer that was not asked for gets a null holder, so its held shapes stay empty in the
  // result.
  written.objects =
      WritePairObjects(source, options, nullptr, mif.Buffer(), mid.Buffer(), nullptr,
                       options.bands ? &held : nullptr, options.contours ? &heldContours : nullptr);
  // Both buffers are flushed before their text is read, or its end could be lacking.
  mif.Buffer().Flush();
  mid.Buffer().Flush();
  written.mif = mif.Text();
  written.mid = mid.Text();
  written.heldPolygons = std::move(held.polygons);
  written.heldLineFragments = heldContours.traced.fragments.size();
  return written;
}

TEST(GridConversion, BothLayersAreEachLayersObjectsInTurnFromOneReading) {
  const std::vector<double> levels{0, 200, 400, 600, 800};
  const auto bands = std::make_shared<const BandLayer>(MakeBandLayer(levels, nullptr));
  const auto contours =
      std::make_shared<const ContourLayer>(MakeContourLayer(levels, 200.0, 2, nullptr));
  for (const char* tileName : {"E006N45.AVG", "E010N75.MAX"}) {
    for (const bool boxed : {false, true}) {
      SCOPED_TRACE(std::string(tileName) + (boxed ? " in a box" : ""));
      const CutTile tile = Hill(tileName);
      ConversionOptions options;
      const Square square = SquareOfTileGrid(tile.grid);
      if (boxed) {
        // Offsets from the square's corner: for E006N45 the box runs from 6.2 to 6.9 east and 45.1
        // to 45.8 north, so its edges cut through cells' values well inside the square.
        options.box = GeoBox{.west = square.longitude + 0.2,
                             .south = square.latitude + 0.1,
                             .east = square.longitude + 0.9,
                             .north = square.latitude + 0.8};
      }
      ConversionOptions bandsOnly = options;
      bandsOnly.bands = bands;
      ConversionOptions contoursOnly = options;
      contoursOnly.contours = contours;
      ConversionOptions both = bandsOnly;
      both.contours = contours;
      const Written first = Convert(tile, bandsOnly);
      const Written second = Convert(tile, contoursOnly);
      const Written together = Convert(tile, both);
      // Without these two checks the comparisons below could pass on empty results.
      ASSERT_FALSE(first.objects == 0 && first.heldPolygons.empty());
      ASSERT_FALSE(second.objects == 0 && second.heldLineFragments == 0);
      EXPECT_EQ(together.objects, first.objects + second.objects);
      // Bands come first, then contours; interleaved objects, or text written once per conversion,
      // would break this equality.
      EXPECT_EQ(together.mif, first.mif + second.mif);
      EXPECT_EQ(together.mid, first.mid + second.mid);
      // Held shapes are compared by number only, not by their points.
      EXPECT_EQ(together.heldPolygons.size(), first.heldPolygons.size());
      EXPECT_EQ(together.heldLineFragments, second.heldLineFragments);
    }
  }
}

}  // namespace
}  // namespace globetile
