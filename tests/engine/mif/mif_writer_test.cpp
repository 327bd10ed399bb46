#include "engine/mif/mif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/files/text_output.h"
#include "engine/mif/cell_colour.h"
#include "engine/mif/number_text.h"
#include "engine/mif/output_names.h"
#include "engine/tile/grid_geometry.h"
#include "engine/tile/tile_kind.h"
#include "pass/pass_fixture.h"

namespace globetile {
namespace {

// The grids of the five latitude bands, cells and nodes.
// The grids of every band and both registrations, on `square`.
std::vector<GridDescription> AllGridsOn(Square square) {
  std::vector<GridDescription> grids;
  for (LatitudeBand band = 1; band <= 5; ++band) {
    grids.push_back(DeriveTileGrid(square, band, TileKind::kAverage));
    grids.push_back(DeriveTileGrid(square, band, TileKind::kDiscrete));
  }
  return grids;
}

// The complete expected header: only the column line varies, and each line, the blank-looking last
// one included, ends in CR LF.
std::string HeaderWithColumn(const std::string& columnLine) {
  return "version 3\r\n"
         "delimiter \",\" \r\n"
         "Coordsys earth projection 1,104\r\n"
         "columns 1\r\n" +
         columnLine +
         "\r\n"
         "Data\r\n"
         " \r\n";
}

class MifMidWriterTest : public ::testing::Test {
 protected:
  std::string Mif() { return mif.Text(); }
  std::string Mid() { return mid.Text(); }

  // The outputs must be declared before the writer, which is built from their buffers: members are
  // initialised in order of declaration.
  TextOutput mif;
  TextOutput mid;
  MifMidWriter writer{mif.Buffer(), mid.Buffer()};
};

TEST_F(MifMidWriterTest, HeaderDiffersByKindOnlyInItsColumnLine) {
  const std::pair<TileKind, const char*> cases[] = {
      {TileKind::kAverage, "   Aver_alt  integer"},
      {TileKind::kMinimum, "   Alt_mini  integer"},
      {TileKind::kMaximum, "   Alt_maxi  integer"},
      {TileKind::kDiscrete, "   Discrete  integer"},
  };
  for (const auto& [kind, columnLine] : cases) {
    TextOutput header;
    TextOutput attributes;
    MifMidWriter(header.Buffer(), attributes.Buffer()).WriteMifHeader(kind);
    EXPECT_EQ(header.Text(), HeaderWithColumn(columnLine)) << FactsOf(kind).nameEnd;
    EXPECT_EQ(attributes.Text(), "") << FactsOf(kind).nameEnd;
  }
}

TEST_F(MifMidWriterTest, CellOfTheWorkedExample) {
  // Longitudes come first, then latitudes from north to south. The cell call names its west line,
  // east line and north line; its south line is the one after the north, here 45.99166666666667.
  writer.UseLines({{120, 120.00833333333334}, {46, 45.99166666666667}});
  writer.WriteCellObject(0, 1, 0, 1234);
  // NumberText puts a space where a minus sign would stand, hence the two spaces before positive
  // coordinates. For the colour, 1234 counts as 234 in its cycle of 1000, the second step of 200.
  EXPECT_EQ(Mif(),
            "RECT  120  46  120.008333333333  45.9916666666667\r\n"
            "   PEN(0,1,0)\r\n"
            "   BRUSH(2, 16777024, 16777024)\r\n");
  EXPECT_EQ(Mid(), " 1234 \r\n");
}

TEST_F(MifMidWriterTest, NodeOfTheWorkedExample) {
  writer.UseLines({{-75}, {-14}});
  writer.WriteNodeObject(0, 0, -250);
  EXPECT_EQ(Mif(),
            "POINT -75 -14\r\n"
            "   SYMBOL(49, 65535,8)\r\n");
  EXPECT_EQ(Mid(), "-250 \r\n");
}

TEST_F(MifMidWriterTest, MissingValueIsWrittenWithItsSignAndColour) {
  writer.UseLines({{10, 10.25, 11}, {86, 85.99166666666667}});
  writer.WriteCellObject(1, 2, 0, -32767);
  EXPECT_EQ(Mif(),
            "RECT  10.25  86  11  85.9916666666667\r\n"
            "   PEN(0,1,0)\r\n"
            "   BRUSH(2, 208, 208)\r\n");
  EXPECT_EQ(Mid(), "-32767 \r\n");
}

TEST_F(MifMidWriterTest, ObjectsAndAttributesStayInStep) {
  writer.UseLines({{0, 0.5, 1}, {1, 0.5}});
  writer.WriteCellObject(0, 1, 0, 5);
  writer.WriteCellObject(1, 2, 0, -5);
  EXPECT_EQ(Mid(), " 5 \r\n-5 \r\n");
  EXPECT_EQ(Mif().find("RECT  0.5  1  1  0.5"), Mif().rfind("RECT"));
}

// Every colour and both sides of each step, so that each style line formed
// once is the one its value takes.
TEST_F(MifMidWriterTest, StyleLinesCarryTheColourOfTheirValue) {
  const std::int16_t values[] = {-32768, -1000, -800, -600, -200, -5,   0,    1,
                                 199,    200,   400,  600,  999,  1000, 32767};
  writer.UseLines({{0, 1}, {1, 0}});
  std::string cells;
  std::string nodes;
  for (const std::int16_t value : values) {
    writer.WriteCellObject(0, 1, 0, value);
    writer.WriteNodeObject(1, 1, value);
    const std::string colour = NumberText(CellColour(value));
    cells += "   BRUSH(2," + colour + "," + colour + ")|";
    nodes += "   SYMBOL(49," + colour + ",8)|";
  }
  // Cells and nodes were written alternately, so their style lines are sorted out again by prefix
  // before each list is compared.
  std::string brushLines;
  std::string symbolLines;
  for (const std::string& line : testing::LinesOf(Mif())) {
    if (line.starts_with("   BRUSH")) brushLines += line + "|";
    if (line.starts_with("   SYMBOL")) symbolLines += line + "|";
  }
  EXPECT_EQ(brushLines, cells);
  EXPECT_EQ(symbolLines, nodes);
}

// Attribute lines are formed apart from NumberText, for speed: every value
// must still come out as NumberText writes it.
TEST_F(MifMidWriterTest, AttributeOfEveryValueIsItsNumberText) {
  writer.UseLines({{0}, {0}});
  std::string expected;
  // The counter is an int because a 16-bit one could not pass 32767 to end the loop.
  for (int value = -32768; value <= 32767; ++value) {
    writer.WriteNodeObject(0, 0, static_cast<std::int16_t>(value));
    expected += NumberText(value) + " \r\n";
  }
  // Compared as a bool, so that a failure does not print 65536 lines twice.
  EXPECT_TRUE(Mid() == expected);
}

// The coordinate texts are formed once per tile and copied in slots of a
// fixed size: for the lines of every tile there can be, of every band and
// both grids, each coordinate must come out as NumberText writes it, the
// tiny remainders that sums of node steps leave near zero included.
TEST_F(MifMidWriterTest, EveryCoordinateOfEveryTileIsItsNumberText) {
  std::string expected;
  for (int degree = -180; degree < 180; ++degree) {
    for (const GridDescription& grid : AllGridsOn({degree, std::clamp(degree, -90, 89)})) {
      const GridLines lines = grid.HoldsNodes() ? NodePositions(grid) : CellEdges(grid);
      writer.UseLines(lines);
      for (std::size_t i = 0; i < lines.longitudes.size(); ++i) {
        const std::size_t north = std::min(i, lines.latitudes.size() - 2);
        const int index = static_cast<int>(i);
        writer.WriteCellObject(index, index, static_cast<int>(north), 1);
        const std::string x = NumberText(lines.longitudes[i]);
        expected += "RECT " + x + " " + NumberText(lines.latitudes[north]) + " " + x + " " +
                    NumberText(lines.latitudes[north + 1]) +
                    "\r\n   PEN(0,1,0)\r\n   BRUSH(2, 16777072, 16777072)\r\n";
      }
    }
  }
  EXPECT_TRUE(Mif() == expected);
}

struct NamesCase {
  const char* tile;
  const char* mif;
  const char* mid;
};

void ExpectOutputNames(std::span<const NamesCase> cases) {
  for (const auto& c : cases) {
    const OutputNames names = DeriveOutputNames(c.tile);
    EXPECT_EQ(names.mifFileName, c.mif) << c.tile;
    EXPECT_EQ(names.midFileName, c.mid) << c.tile;
  }
}

TEST(DeriveOutputNames, LetterByKindAndTheNamesOwnCase) {
  const NamesCase cases[] = {
      {"e120n45.max", "e120n45h.mif", "e120n45h.mid"},
      {"E120N45.MAX", "E120N45h.mif", "E120N45h.mid"},
      {"e120n45.avg", "e120n45a.mif", "e120n45a.mid"},
      {"W075S12.Min", "W075S12l.mif", "W075S12l.mid"},
      {"e120n45.sw", "e120n45d.mif", "e120n45d.mid"},
      {"E012N45AVG", "E012N45a.mif", "E012N45a.mid"},
      // A name that gives no kind is read as the record reads it: average.
      {"E012N45.XYZ", "E012N45a.mif", "E012N45a.mid"},
  };
  ExpectOutputNames(cases);
}

// Seven characters, never part of one: names that differ in a character of
// several bytes stay apart and stay UTF-8; invalid bytes pass one by one.
TEST(DeriveOutputNames, FirstSevenCharactersOfANonAsciiName) {
  // In E120N4\xC3.SW the byte C3 would start a two-byte character, but a dot follows, so it counts
  // as the seventh character by itself. The literals are split after such bytes because a hex
  // escape would swallow the following d or a as another digit.
  const NamesCase cases[] = {
      {"E120N4é.AVG", "E120N4éa.mif", "E120N4éa.mid"},
      {"E120N4è.AVG", "E120N4èa.mif", "E120N4èa.mid"},
      {"E1é2N45.MAX", "E1é2N45h.mif", "E1é2N45h.mid"},
      {"É€😀ÉÉÉÉÉ.min", "É€😀ÉÉÉÉl.mif", "É€😀ÉÉÉÉl.mid"},
      {"E120N4\xC3.SW",
       "E120N4\xC3"
       "d.mif",
       "E120N4\xC3"
       "d.mid"},
      {"E\xA9\xA9\xA9\xA9\xA9\xA9\xA9\xA9.AVG",
       "E\xA9\xA9\xA9\xA9\xA9\xA9"
       "a.mif",
       "E\xA9\xA9\xA9\xA9\xA9\xA9"
       "a.mid"},
  };
  ExpectOutputNames(cases);
}

}  // namespace
}  // namespace globetile
