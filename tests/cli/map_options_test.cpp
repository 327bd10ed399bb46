// The options that change the map globetile-convert writes: --palette,
// --skip-missing and --native-grid, for CD-ROM tiles and GLOBE 1.0 squares.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/colour/value_colours.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/tile_grid.h"
#include "generated_tile.h"
#include "globe10_fixture.h"
#include "mif_objects.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

// Path of the program under test, given to the compiler as a macro by the build.
constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;
// Lies below the range of TerrainValue, whose lowest result is -300, so an ocean cell can't be
// confused with terrain.
constexpr std::int16_t kOcean = -500;

// Lowlands to peaks, the sea level, below it, and missing values, with runs
// of equal values for fusion.
std::int16_t TerrainValue(int row, int column) {
  // One-column stripes at columns 3, 32, 61, 90 and so on, so a row has missing values between its
  // terrain.
  if (column % 29 == 3) return kMissingValue;
  // The integer division comes first, so columns 0 to 2 share a value, as do 3 to 5, and fusion
  // has runs to join. The results span -300 to 2699: row 10, column 10 gives 70 + 3 * 13 = 109,
  // less 300 is -191.
  return static_cast<std::int16_t>((row * 7 + column / 3 * 13) % 3000 - 300);
}

// The same in a GLOBE 1.0 file, the ocean in wide stretches.
std::int16_t GlobeValue(int row, int column) {
  // The last 29 columns of a degree, 91 to 119. This test comes first, so ocean wins where a
  // missing stripe would fall.
  if (column % 120 > 90) return kOcean;
  return TerrainValue(row, column);
}

// The input a case converts.
enum class Input { kTile, kSquare };

// Inputs and palette files go into source_, maps into numbered folders under destination_. The
// inputs are made on first use, so source_ holds just what a test asked for, which the usage error
// test relies on when it lists that folder. GoogleTest builds a new fixture for each test, so
// nothing carries over.
class MapOptionsTest : public ::testing::Test {
 protected:
  // Converts `input` with `options` into a folder of its own and returns the
  // path of the .mif written.
  fs::path Convert(Input input, const std::vector<std::string>& options) {
    // A new number for each conversion, so two maps of the same input in one test can be compared
    // without one overwriting the other.
    const fs::path folder = destination_.Path() / std::to_string(++runs_);
    std::vector<std::string> arguments{"-q", "-o", folder.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    if (input == Input::kTile) {
      arguments.push_back(TilePath().string());
    } else {
      // A square is cut out of the GLOBE file by name, while a tile is simply an input of its own.
      arguments.insert(arguments.end(), {"--squares", "E006N49", GlobePath().string()});
    }
    const ProgramRun run = RunProgram(kConvertTool, arguments, source_.Path());
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // this method returns a path.
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    return folder / (input == Input::kTile ? "E006N45a.mif" : "E006N49a.mif");
  }

  fs::path TilePath() {
    const fs::path path = source_.Path() / "E006N45.AVG";
    // Written once, so later conversions in the same test read the same bytes.
    if (!fs::exists(path)) WriteGeneratedTile(source_.Path(), "E006N45.AVG", TerrainValue);
    return path;
  }

  fs::path GlobePath() {
    const fs::path path = source_.Path() / "g10g";
    if (!fs::exists(path)) {
      const Globe10FileName name = KnownGlobe10Name("g10g");
      Globe10Rows rows;
      // Fills the one-degree band from 49 to 50 north, the band square E006N49 lies in.
      FillGlobe10Band(rows, name, 49, GlobeValue);
      WriteSparseGlobe10(path, name, rows);
    }
    return path;
  }

  TemporaryFolder source_;
  TemporaryFolder destination_;
  int runs_ = 0;
};

// The entries at -0.001 and 0 put the shoreline between the whole values -1 and 0, with no map
// value between them. The -300 entry stands last, so the entries are not in ascending order.
constexpr const char* kSteps =
    "# steps of 100 m over land, one colour below sea level\n"
    "nv 1 2 3\n"
    "-0.001 0 0 128\n0 0 80 0\n2000 250 250 250\n-300 blue\n";

// Only the colours change: the same rectangles with the same values, each
// filled as the table says for its value. The name of a shipped palette is
// that palette, whatever the current folder holds of that name; a file of it
// is written as a path, and other names are files.
TEST_F(MapOptionsTest, PaletteColoursEveryObjectAsItsTableSays) {
  WriteBytes(source_.Path() / "steps.txt", kSteps);
  WriteBytes(source_.Path() / "hypsometric", "0 red\n");
  WriteBytes(source_.Path() / "relief", "0 green\n2000 blue\n");
  fs::create_directory(source_.Path() / "grey");
  const fs::path shipped = GLOBETILE_PALETTE_DIR;
  struct Case {
    std::vector<std::string> options;
    fs::path table;
  };
  const Case cases[] = {
      {{"--palette", "steps.txt"}, source_.Path() / "steps.txt"},
      {{"--fuse", "--palette=steps.txt"}, source_.Path() / "steps.txt"},
      {{"--fuse", "--all-values", "--palette", "hypsometric"}, shipped / "hypsometric.txt"},
      {{"--palette", "grey"}, shipped / "grey.txt"},
      {{"--palette", "./hypsometric"}, source_.Path() / "hypsometric"},
      {{"--palette", "relief"}, source_.Path() / "relief"},
  };
  for (const Input input : {Input::kTile, Input::kSquare}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.options) +
                   (input == Input::kTile ? " tile" : " square"));
      const ColourTableReading table = ReadColourTable(c.table.string());
      ASSERT_TRUE(table.table) << table.problem;
      const ValueColours colours = ValueColours::OfTable(*table.table);
      std::vector<std::string> plainOptions;
      for (const std::string& option : c.options) {
        if (option.starts_with("--fuse") || option == "--all-values")
          plainOptions.push_back(option);
      }
      std::vector<MifRectangle> expected = ReadRectangles(Convert(input, plainOptions));
      ASSERT_FALSE(expected.empty());
      for (MifRectangle& rectangle : expected) {
        rectangle.fill = MifColour(colours.ColourOf(rectangle.value));
      }
      EXPECT_EQ(ReadRectangles(Convert(input, c.options)), expected);
    }
  }
}

// -500 is the ocean of GLOBE's one-degree tiles, while land lies as low as
// -410 m (the Dead Sea): each shipped palette gives the sea a colour of its
// own and land below sea level another, in the hypsometric tint a land
// colour, not the blue of water.
TEST(ShippedPalettes, TellTheOceanFlagFromLandBelowSeaLevel) {
  for (const char* name : {"hypsometric", "grey"}) {
    SCOPED_TRACE(name);
    const ColourTableReading reading =
        ReadColourTable((fs::path(GLOBETILE_PALETTE_DIR) / (std::string(name) + ".txt")).string());
    ASSERT_TRUE(reading.table) << reading.problem;
    const ColourTable& table = *reading.table;
    const Rgba sea = table.ColourOf(-500);
    for (const double land : {-499.0, -100.0, 0.0, 1.0}) {
      SCOPED_TRACE(land);
      const Rgba colour = table.ColourOf(land);
      EXPECT_FALSE(colour == sea);
      if (std::string(name) == "hypsometric") {
        EXPECT_GT(sea.blue, sea.green);
        EXPECT_GE(colour.green, colour.blue) << "land in the colour of water";
      }
    }
    EXPECT_FALSE(table.ColourOf(-499) == table.ColourOf(1)) << "depressions look like lowland";
  }
}

// Problems show what the palette's name and file hold escaped, as report
// lines show paths, so that no control sequence reaches the terminal.
TEST_F(MapOptionsTest, PaletteThatCannotBeUsedIsAUsageError) {
  WriteBytes(source_.Path() / "relative.txt", "0 black\n# the data's own range\n100% white\n");
  WriteBytes(source_.Path() / "hostile.txt", "0 red\n\x1b]0;owned\x07 blue\n");
  fs::create_directory(source_.Path() / "grey");
  struct Case {
    std::string palette;
    std::string problem;
  };
  const Case cases[] = {
      {"relative.txt",
       "relative.txt, line 3: percent entries such as 100% are relative to the "
       "range of the data, which a streamed run does not know before it ends"},
      {"terrain",
       "--palette terrain: no such file, nor a palette of that name (shipped: grey, "
       "hypsometric)"},
      {"maps/none.txt", "Cannot read the colour table maps/none.txt: No such file or directory"},
      {"./grey", "Cannot read the colour table ./grey: Not a regular file"},
      {"hostile.txt", "hostile.txt, line 2: \"\\033]0;owned\\007\" is neither an elevation nor nv"},
      {"\x1b]0;owned\x07",
       "--palette \"\\033]0;owned\\007\": no such file, nor a palette of that name (shipped: grey, "
       "hypsometric)"},
      {"maps\x1b[2J/none.txt",
       "Cannot read the colour table \"maps\\033[2J/none.txt\": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palette);
    const ProgramRun run = RunProgram(
        kConvertTool, {"-q", "--palette", c.palette, TilePath().string()}, source_.Path());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.standardError.starts_with("globetile-convert: " + c.problem))
        << run.standardError;
  }
  EXPECT_EQ(FileNamesIn(source_.Path()),
            (std::vector<std::string>{"E006N45.AVG", "grey", "hostile.txt", "relative.txt"}));
}

// The fused map less its runs of missing values (the sea of a square);
// without fusion the option changes nothing.
TEST_F(MapOptionsTest, SkipMissingLeavesOutTheRunsOfMissingValuesOnly) {
  for (const Input input : {Input::kTile, Input::kSquare}) {
    SCOPED_TRACE(input == Input::kTile ? "tile" : "square");
    std::vector<MifRectangle> expected = ReadRectangles(Convert(input, {"--fuse"}));
    const std::size_t before = expected.size();
    std::erase_if(expected, [](const MifRectangle& r) { return r.value == kMissingValue; });
    // Makes sure there were missing runs to leave out; otherwise the next comparison would pass
    // even if the option did nothing.
    ASSERT_LT(expected.size(), before);
    EXPECT_EQ(ReadRectangles(Convert(input, {"--fuse", "--skip-missing"})), expected);

    const fs::path plain = Convert(input, {});
    const fs::path skipping = Convert(input, {"--skip-missing"});
    EXPECT_EQ(FileBytes(skipping), FileBytes(plain));
    // replace_extension changes the path it is called on, hence the copies.
    EXPECT_EQ(FileBytes(fs::path(skipping).replace_extension(".mid")),
              FileBytes(fs::path(plain).replace_extension(".mid")));
  }
}

// North of 50 degrees each cell is one GLOBE cell, 1/120 degree square, with
// the GLOBE value itself; where band 1 has that grid anyway, and for tiles,
// which keep the grid they were cut in, nothing changes.
TEST_F(MapOptionsTest, NativeGridCellsAreTheGlobeCellsThemselves) {
  const Globe10FileName name = KnownGlobe10Name("c10g");
  Globe10Rows rows;
  FillGlobe10Band(rows, name, 60, GlobeValue);
  WriteSparseGlobe10(source_.Path() / "c10g", name, rows);
  const fs::path folder = destination_.Path() / "native";
  const ProgramRun run = RunProgram(kConvertTool,
                                    {"-q", "--native-grid", "--all-values", "--squares", "E006N60",
                                     "-o", folder.string(), "c10g"},
                                    source_.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;

  std::vector<std::int16_t> expected;
  // Offsets of the square's north-west cell within the file. With the file's north edge at 90
  // degrees and its west edge at 0, they are (90 - 61) * 120 = 3480 rows and 6 * 120 = 720
  // columns.
  const int firstRow = (name.NorthLatitude() - 61) * kGlobe10RowsPerDegree;
  const int firstColumn = (6 - name.westLongitude) * kGlobe10RowsPerDegree;
  const std::vector<MifRectangle> rectangles = ReadRectangles(folder / "E006N60a.mif");
  // Advances only for cells that should have an object, which keeps it in step with the file as
  // long as objects run row by row from the north and west to east within a row.
  std::size_t index = 0;
  for (int row = 0; row < 120; ++row) {
    for (int column = 0; column < 120; ++column) {
      // GlobeValue takes positions in the whole file, not in the square: the first cell is row
      // 3480, column 720, whose value is 27480 % 3000 - 300 = 180.
      const std::int16_t value = GlobeValue(firstRow + row, firstColumn + column);
      if (value == kOcean || value == kMissingValue) continue;
      ASSERT_LT(index, rectangles.size());
      const MifRectangle& cell = rectangles[index++];
      SCOPED_TRACE(cell.corners);
      EXPECT_EQ(cell.value, value);
      // A tolerance is needed because 1/120 has no finite decimal form, so the corners in the text
      // are rounded.
      EXPECT_NEAR(cell.west, 6 + column / 120.0, 1e-9);
      EXPECT_NEAR(cell.east, 6 + (column + 1) / 120.0, 1e-9);
      EXPECT_NEAR(cell.north, 61 - row / 120.0, 1e-9);
      EXPECT_NEAR(cell.south, 61 - (row + 1) / 120.0, 1e-9);
    }
  }
  // Catches surplus objects after the last expected cell.
  EXPECT_EQ(index, rectangles.size());

  for (const Input input : {Input::kTile, Input::kSquare}) {
    SCOPED_TRACE(input == Input::kTile ? "tile" : "band-1 square");
    const fs::path plain = Convert(input, {"--fuse"});
    const fs::path native = Convert(input, {"--fuse", "--native-grid"});
    EXPECT_EQ(FileBytes(native), FileBytes(plain));
  }
}

TEST_F(MapOptionsTest, NativeGridWithMinimumOrMaximumIsAUsageError) {
  // The second list shows that asking for the average as well does not make the maximum
  // acceptable.
  for (const char* kinds : {"min", "avg,max"}) {
    SCOPED_TRACE(kinds);
    const ProgramRun run = RunProgram(
        kConvertTool, {"--native-grid", "--kind", kinds, GlobePath().string()}, source_.Path());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.standardError.find(
                  "every cell is one GLOBE cell, whose minimum and maximum equal its average"),
              std::string::npos)
        << run.standardError;
  }
}

// A file far larger than any colour table (a sparse 3 GB one here) is
// refused by its size, before it is read: reading it would take its size in
// memory and most of a minute.
TEST_F(MapOptionsTest, PaletteLargerThanAnyColourTableIsRefusedUnread) {
  const fs::path huge = source_.Path() / "huge.txt";
  WriteBytes(huge, "0 red\n");
  fs::resize_file(huge, std::uintmax_t{3} << 30);
  const ProgramRun run = RunProgram(
      kConvertTool, {"-q", "--palette", huge.string(), TilePath().string()}, source_.Path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(run.standardError.starts_with("globetile-convert: " + huge.string() +
                                            ": larger than 16 MB, more than any colour table "
                                            "needs\n"))
      << run.standardError;
}

}  // namespace
}  // namespace globetile::testing
