#include "engine/colour/colour_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/colour/value_colours.h"
#include "engine/tile/tile_grid.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

// Out of order, every separator, a comment, a colour name, an alpha, a step
// at 10 in gdaldem's idiom and an nv entry.
constexpr const char* kTable =
    "# elevation and colour\n"
    "500,200,100,50,128\n"
    "0 0 0 0\n"
    "1000\twhite   # above\n"
    "10 red\n"
    "10.001 GREEN\r\n"
    "nv:10:20:30\n";

ColourTable Table() {
  ColourTableReading reading = ParseColourTable(kTable, "table.txt");
  // A refused table shows the parser's own text here as the failure.
  EXPECT_EQ(reading.problem, "");
  return *reading.table;
}

std::string Repeated(const std::string& text, int count) {
  std::string repeated;
  for (int time = 0; time < count; ++time) repeated += text;
  return repeated;
}

// A colour written with three numbers leaves its alpha to the default of Rgba.
struct ColourCase {
  double elevation;
  Rgba colour;
};

// Each channel by hand: low + (high - low) * ratio, plus 0.45, cut down.
TEST(ColourTable, EndsEntriesAndBetweenAsComputedByHand) {
  const ColourTable table = Table();
  // The entries apply in the order 0, 10, 10.001, 500, 1000, although the text lists 500 first.
  // For 600 the neighbours are 500 and 1000, so the ratio is 100 / 500 = 0.2: red is 200 + 55 *
  // 0.2 + 0.45 = 211.45, cut to 211, and alpha is 128 + 127 * 0.2 + 0.45 = 153.85, cut to 153.
  // With 0.45 in place of 0.5, an exact half goes down: 127.5 becomes 127.
  const ColourCase cases[] = {
      {-100, {0, 0, 0, 255}},         // below the first entry: its colour
      {0, {0, 0, 0, 255}},            // an entry
      {5, {127, 0, 0, 255}},          // black to red at 1/2: 127.5 + 0.45 = 127.95
      {10, {255, 0, 0, 255}},         // the step: red at 10 itself
      {10.0005, {127, 127, 0, 255}},  // red to green at 1/2
      {10.001, {0, 255, 0, 255}},    {500, {200, 100, 50, 128}},
      {600, {211, 131, 91, 153}},   // at 1/5 towards white: 211.45, 131.45, 91.45, 153.85
      {750, {227, 177, 152, 191}},  // at 1/2: 227.95, 177.95, 152.95, 191.95
      {1000, {255, 255, 255, 255}},  {30000, {255, 255, 255, 255}},  // above the last: its colour
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.elevation);
    const Rgba colour = table.ColourOf(c.elevation);
    // Channel by channel, so that a failure names the one that is off.
    EXPECT_EQ(colour.red, c.colour.red);
    EXPECT_EQ(colour.green, c.colour.green);
    EXPECT_EQ(colour.blue, c.colour.blue);
    EXPECT_EQ(colour.alpha, c.colour.alpha);
  }
}

TEST(ColourTable, MissingValuesTakeNvOrTransparentBlack) {
  const ValueColours colours = ValueColours::OfTable(Table());
  // The nv entry gives no alpha and comes out opaque.
  EXPECT_EQ(colours.ColourOf(kMissingValue), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(colours.ColourOf(750), (Rgba{227, 177, 152, 191}));
  // Not the missing value but an ordinary one below the first entry, so it takes the colour at 0
  // and not that of nv.
  EXPECT_EQ(colours.ColourOf(-32768), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(colours.ColourOf(32767), (Rgba{255, 255, 255, 255}));
  // Values of one colour share its slot.
  EXPECT_EQ(colours.SlotOf(1000), colours.SlotOf(2000));
  // 10 is still red, while 11 lies just past the step: at about 0.002 of the way from 10.001 to
  // 500 its channels are cut to 0, 255, 0, plain green.
  EXPECT_NE(colours.SlotOf(10), colours.SlotOf(11));

  const ValueColours withoutNv =
      ValueColours::OfTable(*ParseColourTable("0 white\n", "plain.txt").table);
  EXPECT_EQ(withoutNv.ColourOf(kMissingValue), (Rgba{0, 0, 0, 0}));
  // One slot for white, which is the colour at each elevation, and one for the missing value's
  // transparent black.
  EXPECT_EQ(withoutNv.SlotCount(), 2u);
}

// gdaldem moves the entries of one elevation apart by units in the last
// place: between two others the elevation takes a colour between its first
// and last entries; at 0, and at the end of the table, the first of them.
TEST(ColourTable, RepeatedElevationsTakeGdaldemsColours) {
  const ColourTableReading reading = ParseColourTable(
      "0 red\n0 blue\n1000 white\n1000 black\n2000 green\n3000 cyan\n"
      "3000 magenta\n",
      "repeated.txt");
  ASSERT_TRUE(reading.table) << reading.problem;
  const ColourCase cases[] = {
      {0, {255, 0, 0}},         // at 0 they stay together: the first
      {1, {0, 0, 255}},         // above it, from the last
      {610, {156, 156, 255}},   // towards white, moved down a hair: 155.55 and more, plus 0.45
      {999, {255, 255, 255}},   // below 1000, towards the first
      {1000, {127, 127, 127}},  // halfway between white and black
      {1001, {0, 0, 0}},        // above, from the last
      {3000, {0, 255, 255}},    // the last elevation of the table: the first of its entries
      {3001, {255, 0, 255}},    // beyond it, the last
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.elevation);
    EXPECT_EQ(reading.table->ColourOf(c.elevation), c.colour);
  }
}

// As gdaldem and the tools that write its tables have them.
TEST(ColourTable, ByteOrderMarkLineEndsSignsAndPointsAsGdaldemTakesThem) {
  const ColourTableReading reading = ParseColourTable(
      "\xEF\xBB\xBF"
      "+100 255.0 0 0\r-100 +0 0 255.00 +128.\r\n200 white\n",
      "written.txt");
  ASSERT_TRUE(reading.table) << reading.problem;
  EXPECT_EQ(reading.table->ColourOf(-100), (Rgba{0, 0, 255, 128}));
  EXPECT_EQ(reading.table->ColourOf(100), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(reading.table->ColourOf(200), (Rgba{255, 255, 255, 255}));
}

TEST(ColourTable, EveryNamedColourOfGdaldem) {
  const ColourCase cases[] = {
      {0, {255, 255, 255}}, {1, {0, 0, 0}},       {2, {255, 0, 0}},      {3, {0, 255, 0}},
      {4, {0, 0, 255}},     {5, {255, 255, 0}},   {6, {255, 0, 255}},    {7, {0, 255, 255}},
      {8, {0, 191, 191}},   {9, {191, 191, 191}}, {10, {191, 191, 191}}, {11, {255, 127, 0}},
      {12, {191, 127, 63}}, {13, {127, 0, 255}},  {14, {127, 0, 255}},   {15, {0, 127, 255}},
  };
  // Each name has an elevation of its own, so the lookup meets an entry exactly and nothing is
  // interpolated. The last line also checks that capitals are accepted and that an alpha may
  // follow a name.
  const ColourTableReading reading = ParseColourTable(
      "0 white\n1 black\n2 red\n3 green\n4 blue\n5 yellow\n6 magenta\n7 cyan\n8 aqua\n9 grey\n"
      "10 gray\n11 orange\n12 brown\n13 purple\n14 violet\n15 Indigo 255\n",
      "names.txt");
  // Stops the test here, because the loop below dereferences the table.
  ASSERT_TRUE(reading.table) << reading.problem;
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.elevation);
    EXPECT_EQ(reading.table->ColourOf(c.elevation), c.colour);
  }
}

TEST(ColourTable, ProblemsNameTheFileAndTheLine) {
  struct Case {
    std::string text;
    std::string problem;
  };
  const std::string kNoName =
      " is no colour name that gdaldem knows (white, black, red, green, blue, yellow, magenta, "
      "cyan, aqua, grey, gray, orange, brown, purple, violet, indigo)";
  const Case cases[] = {
      {"0 red\n\n# fine\n50% blue\n",
       "t.txt, line 4: percent entries such as 50% are relative to the range of the data, which a "
       "streamed run does not know before it ends; give the elevation in metres"},
      {"0 red\nhigh blue\n", "t.txt, line 2: high is neither an elevation nor nv"},
      // Line ends of every kind count once each.
      {"0 red\r\n\r1 blue\n\r\n+-5 blue\n", "t.txt, line 5: +-5 is neither an elevation nor nv"},
      // gdaldem would read 1e2 as 1.
      {"0 1e2 0 0\n", "t.txt, line 1: 1e2 is not a colour channel, a whole number from 0 to 255"},
      {"0 10 20\n",
       "t.txt, line 1: expected an elevation and a colour: R G B, R G B A or a colour "
       "name"},
      {"0\n", "t.txt, line 1: expected an elevation and a colour: R G B, R G B A or a colour name"},
      {"0 1 2 3 4 5\n",
       "t.txt, line 1: expected an elevation and a colour: R G B, R G B A or a colour name"},
      {"0 10 256 0\n", "t.txt, line 1: 256 is not a colour channel, a whole number from 0 to 255"},
      {"0 red 1.5\n", "t.txt, line 1: 1.5 is not a colour channel, a whole number from 0 to 255"},
      {"0 pink\n",
       "t.txt, line 1: pink is no colour name that gdaldem knows (white, black, red, green, blue, "
       "yellow, magenta, cyan, aqua, grey, gray, orange, brown, purple, violet, indigo)"},
      {"# only a comment\nnv 0 0 0\n", "t.txt: no colour entries"},
      // What a field holds reaches the terminal escaped, and a long one cut
      // after 40 characters.
      {"0 red\n\x1b]0;owned\x07 blue\n",
       "t.txt, line 2: \"\\033]0;owned\\007\" is neither an elevation nor nv"},
      {"0 " + std::string(1 << 20, 'x') + "\n",
       "t.txt, line 1: " + std::string(40, 'x') + "\u2026" + kNoName},
      {"0 " + Repeated("\u00e9", 41) + "\n",
       "t.txt, line 1: " + Repeated("\u00e9", 40) + "\u2026" + kNoName},
      {"0 \"\\\x01" + std::string(50, 'x') + "\n",
       "t.txt, line 1: \"\\\"\\\\\\001" + std::string(37, 'x') + "\"\u2026" + kNoName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ColourTableReading reading = ParseColourTable(c.text, "t.txt");
    EXPECT_FALSE(reading.table);
    EXPECT_EQ(reading.problem, c.problem);
  }
}

TEST(ColourTable, FileIsReadOrItsProblemNamed) {
  testing::TemporaryFolder folder;
  const std::filesystem::path path = folder.Path() / "ramp.txt";
  testing::WriteBytes(path, "0 black\n100 white\n");
  const ColourTableReading reading = ReadColourTable(path.string());
  ASSERT_TRUE(reading.table) << reading.problem;
  // Halfway from 0 to 255 is 127.5, and 127.95 with the 0.45 added, cut to 127.
  EXPECT_EQ(reading.table->ColourOf(50), (Rgba{127, 127, 127}));

  const std::string missing = (folder.Path() / "absent.txt").string();
  // The message ends with the system's own reason, so the text expected here is that of ENOENT.
  EXPECT_EQ(ReadColourTable(missing).problem,
            "Cannot read the colour table " + missing + ": No such file or directory");
}

}  // namespace
}  // namespace globetile
