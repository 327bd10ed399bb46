/*
 * Runs the convert and cut command-line tools as separate processes on generated GLOBE 1.0 files
 * and judges them by what a user sees: exit status, standard output, standard error and the files
 * left in the output folder. A test fills a few latitude bands of a full-size sparse file,
 * optionally compresses or damages it, runs a tool on it and compares the outcome with known text
 * or with a second run. The fixture holds three temporary folders that these steps share: one for
 * inputs, one for compressed copies and one for outputs. Several tests reuse an output folder name
 * in a loop and remove the folder after each round, because leftovers would spoil the next
 * listing. The expected exit status is 0 for a run that did everything asked, 1 when some input or
 * square failed, and 2 for unusable arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/tile_grid.h"
#include "generated_tile.h"
#include "globe10_fixture.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;
constexpr const char* kCutTool = GLOBETILE_CUT_PATH;
// The value for open ocean in the generated files. The tools are expected to turn it into
// kMissingValue, so it must differ from the values MixedGlobeValue uses for land.
constexpr std::int16_t kOcean = -500;

// Counts lines, not occurrences: the comparison adds 0 or 1 per line, so a line that holds the
// text twice still counts once.
std::size_t LinesContaining(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (const std::string& line : Lines(text)) count += line.find(part) != std::string::npos;
  return count;
}

// Land, sea level, negatives, ocean and missing cells mixed along a row and
// changing from row to row, with runs of equal values for fusion.
std::int16_t MixedGlobeValue(int row, int column) {
  // Ocean is tested first, so it wins where both patterns meet: column 260 leaves 5 when divided
  // by 17 and 7 when divided by 23, and becomes ocean.
  if (column % 17 == 5) return kOcean;
  if (column % 23 == 7) return kMissingValue;
  // For non-negative rows and columns this stays between -8 and 31. Integer division gives runs of
  // four equal columns and three equal rows: row 0, column 120 gives 30 % 40 - 8 = 22, and so do
  // columns 121 to 123.
  return static_cast<std::int16_t>((row / 3 + column / 4) % 40 - 8);
}

class Globe10ToolTest : public ::testing::Test {
 protected:
  // The tool is started with the input folder as its working folder, which is why some tests can
  // pass bare names such as "q10g.gz" as arguments.
  ProgramRun Run(const char* tool, const std::vector<std::string>& arguments) {
    return RunProgram(tool, arguments, source_.Path());
  }

  // A full-size sparse GLOBE 1.0 file with the given bands filled in.
  fs::path Globe10File(const std::string& fileName, const std::vector<int>& bandLatitudes,
                       const std::function<std::int16_t(int, int)>& value = MixedGlobeValue) {
    // The file name decides which part of the globe the file covers, so it must be one
    // KnownGlobe10Name accepts; the band latitudes have to lie within that file.
    const Globe10FileName name = KnownGlobe10Name(fileName);
    Globe10Rows rows;
    // A latitude names the southern edge of a one-degree band, as in square names: 49 fills the
    // squares whose names end in N49. Bands not listed stay unfilled, yet their squares still
    // count as holding data, which tests that pass an empty list rely on.
    for (const int latitude : bandLatitudes) FillGlobe10Band(rows, name, latitude, value);
    const fs::path path = source_.Path() / fileName;
    WriteSparseGlobe10(path, name, rows);
    return path;
  }

  // Keeps the file name and adds ".gz", since the tools recognise a GLOBE 1.0 file by its name.
  // The copy goes to a folder of its own, so the input folder still holds just the plain file,
  // which stays usable.
  fs::path Gzipped(const fs::path& path) {
    const fs::path gzipped = gzipFolder_.Path() / (path.filename().string() + ".gz");
    GzipFile(path, gzipped);
    return gzipped;
  }

  // An existing folder is no error for create_directory, and its content stays. A caller that uses
  // a name again must remove the folder first if it needs an empty one.
  fs::path Output(const std::string& name) {
    const fs::path folder = destination_.Path() / name;
    fs::create_directory(folder);
    return folder;
  }

  // Every square of `gzipped`, three kinds, stopped with Ctrl-C once the
  // first square is reported.
  ProgramRun ConvertInterrupted(const fs::path& gzipped, const fs::path& folder) {
    // No --squares is given, so the run has 90 x 50 squares in three kinds ahead of it, 13500
    // jobs. That leaves plenty to interrupt after the first line of output.
    RunningProgram program(
        kConvertTool,
        {"-q", "-j", "2", "--kind", "avg,min,max", "-o", folder.string(), gzipped.string()},
        source_.Path());
    // Waiting for output makes sure the tool is at work before the signal goes out. A signal sent
    // straight after the start could end it before any square was converted.
    program.WaitForOutput();
    program.SendSignal(SIGINT);
    ProgramRun run = program.Wait();
    // The shell convention for a program ended by a signal: 128 + 2 = 130. It is an EXPECT because
    // the ASSERT macros return without a value and cannot be used in a function that returns one.
    EXPECT_EQ(run.exitStatus, 128 + SIGINT);
    return run;
  }

  // Inputs, and also the working folder of the runs. Output goes elsewhere, so a test can list
  // this folder and find exactly the files it put there.
  TemporaryFolder source_;
  TemporaryFolder gzipFolder_;
  TemporaryFolder destination_;
};

// The corners of each file and the seam-side squares, in bands of every k.
struct StraightCase {
  const char* fileName;
  // Southern edges of the bands to fill with mixed values. Each box below should lie in one of
  // them, or the comparison would run on unfilled cells.
  std::vector<int> bandLatitudes;
  // Each entry is passed with its own --squares, either as one square or as SW:NE with both
  // corners included.
  std::vector<std::string> squareBoxes;
};

class StraightConversion : public Globe10ToolTest,
                           public ::testing::WithParamInterface<StraightCase> {};

// The reference result comes from two steps, cutting tiles and converting the folder of tiles.
// Converting the GLOBE 1.0 file directly, plain or compressed, must give the same files byte for
// byte.
TEST_P(StraightConversion, EqualsCuttingThenConverting) {
  const StraightCase& c = GetParam();
  const fs::path file = Globe10File(c.fileName, c.bandLatitudes);
  const fs::path gzipped = Gzipped(file);
  // Shared by the cut run and the direct conversions. The conversion from tiles does not get it,
  // because its folder already holds just the chosen squares and kinds.
  std::vector<std::string> choice{"--kind", "avg,min,max"};
  for (const std::string& box : c.squareBoxes) {
    choice.push_back("--squares");
    choice.push_back(box);
  }

  const fs::path tiles = Output("tiles");
  std::vector<std::string> cut{"-q", "-o", tiles.string()};
  cut.insert(cut.end(), choice.begin(), choice.end());
  cut.push_back(file.string());
  const ProgramRun cutRun = Run(kCutTool, cut);
  ASSERT_EQ(cutRun.exitStatus, 0) << cutRun.standardError;
  // Without this check a cut that wrote nothing would let the size comparison below hold with 0 on
  // both sides.
  ASSERT_FALSE(FileNamesIn(tiles).empty());

  const std::vector<std::vector<std::string>> optionSets{
      {}, {"--all-values"}, {"--fuse"}, {"--fuse", "--all-values"}};
  for (const std::vector<std::string>& options : optionSets) {
    SCOPED_TRACE(::testing::PrintToString(options));
    // Converts into a fresh folder and returns the files it finds there. The content is read
    // before the folder is removed, and the removal lets the next option set use the same folder
    // names.
    const auto convert = [&](const std::string& folderName, const std::string& workers,
                             const std::vector<std::string>& inputs) {
      const fs::path folder = Output(folderName);
      std::vector<std::string> arguments{"-q", "-j", workers, "-o", folder.string()};
      arguments.insert(arguments.end(), options.begin(), options.end());
      arguments.insert(arguments.end(), inputs.begin(), inputs.end());
      const ProgramRun run = Run(kConvertTool, arguments);
      EXPECT_EQ(run.exitStatus, 0) << run.standardError;
      const auto contents = FolderContents(folder);
      fs::remove_all(folder);
      return contents;
    };
    std::vector<std::string> straight = choice;
    straight.push_back(file.string());
    std::vector<std::string> fromGzip = choice;
    fromGzip.push_back(gzipped.string());

    const auto expected = convert("from-tiles", "2", {tiles.string()});
    // Each tile becomes a .mif and a .mid file. For g10g the boxes name four squares, in three
    // kinds that is 12 tiles and so 24 files.
    EXPECT_EQ(expected.size(), 2 * FileNamesIn(tiles).size());
    // The three runs use 2, 1 and 3 workers, so equality also shows that the number of workers
    // does not change the files.
    EXPECT_EQ(convert("straight", "1", straight), expected);
    EXPECT_EQ(convert("from-gzip", "3", fromGzip), expected);
  }
}

// The file name becomes the suffix of the test name. GoogleTest needs these suffixes to be unique
// and alphanumeric, so a second case for the same file would need another naming rule.
INSTANTIATE_TEST_SUITE_P(
    Files, StraightConversion,
    ::testing::Values(
        // k = 1: the north-west and south-east corners of a northern file, and
        // the squares either side of its seams with its western neighbour and
        // with the file south of it.
        StraightCase{"g10g", {49, 10, 0}, {"E000N49:E001N49", "E000N10", "E089N00"}},
        StraightCase{"c10g", {50}, {"E000N50"}}, StraightCase{"f10g", {10}, {"W001N10"}},
        StraightCase{"j10g", {-1, -50}, {"W090S01", "W001S50", "W090S50:W089S50"}},
        // k = 2 ... 6 in the polar files.
        StraightCase{"a10g", {89, 72, 77, 50}, {"W180N89", "W091N72", "W150N77", "W091N50"}},
        StraightCase{"p10g", {-51, -90}, {"E179S51", "E090S90"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.fileName); });

TEST_F(Globe10ToolTest, CutTileHoldsTheSquaresValuesInFileOrder) {
  const fs::path file = Globe10File("g10g", {49});
  const fs::path tiles = Output("tiles");
  // The square is given in lower case and no --kind is passed. The tile is still expected under
  // its upper-case name and in the average kind.
  const ProgramRun run =
      Run(kCutTool, {"-q", "--squares", "e001n49", "-o", tiles.string(), file.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            file.string() + " E001N49.AVG: written as " + (tiles / "E001N49.AVG").string() + "\n");
  const std::string bytes = FileBytes(tiles / "E001N49.AVG");
  // 120 rows x 120 columns x 2 bytes.
  ASSERT_EQ(bytes.size(), 28800u);
  // Reads a little-endian 16-bit value. Each byte goes through unsigned char first, since a plain
  // char may be signed and its sign bits would spoil the OR: the bytes F8 FF give 0xFFF8, which is
  // -8.
  const auto valueAt = [&](std::size_t index) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * index]) |
                                   static_cast<unsigned char>(bytes[2 * index + 1]) << 8));
  };
  // Square E001N49 takes GLOBE columns 120 ... 239 of rows 0 ... 119.
  const auto cell = [](int row, int column) {
    // Ocean cells are expected as missing values in the tile; land and cells already missing pass
    // unchanged.
    const std::int16_t value = MixedGlobeValue(row, column);
    return value == kOcean ? kMissingValue : value;
  };
  // The index is 120 * row + column within the square. Index 0 expects 120 / 4 - 8 = 22 and index
  // 119 expects 59 % 40 - 8 = 11. With rows and columns swapped, index 119 would hold cell(119,
  // 120), which is 69 % 40 - 8 = 21.
  EXPECT_EQ(valueAt(0), cell(0, 120));
  EXPECT_EQ(valueAt(119), cell(0, 239));
  EXPECT_EQ(valueAt(120), cell(1, 120));
  EXPECT_EQ(valueAt(14399), cell(119, 239));
}

TEST_F(Globe10ToolTest, ReportsEverySquareInTheOrderOfTheFileWhateverTheWorkers) {
  const fs::path file = Globe10File("g10g", {20, 19});
  std::vector<std::string> expected;
  // The expected order is north to south, then west to east, then the kinds as --kind lists them.
  // That is why .MAX comes before .AVG here, although the bands and kinds could be worked on in
  // another order.
  for (const char* square : {"E010N20", "E011N20", "E010N19", "E011N19"}) {
    for (const char* kind : {".MAX", ".AVG"}) {
      expected.push_back(file.string() + " " + square + kind + ": Processing completed.  14400 ");
    }
  }
  // With one worker the order comes about by itself. Five workers may finish out of turn, so their
  // lines have to be put back in order.
  for (const char* workers : {"1", "5"}) {
    const fs::path folder = Output(std::string("j") + workers);
    // The north-east corner belongs to the box: E010N19:E011N20 is 2 x 2 squares, in two kinds 8
    // lines of output.
    const ProgramRun run =
        Run(kConvertTool, {"-q", "-j", workers, "--kind", "max,AVG", "--squares", "E010N19:E011N20",
                           "-o", folder.string(), file.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::vector<std::string> lines = Lines(run.standardOutput);
    ASSERT_EQ(lines.size(), expected.size()) << run.standardOutput;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i];
    }
    // Eight conversions with a .mif and a .mid each.
    EXPECT_EQ(FileNamesIn(folder).size(), 16u);
  }
}

TEST_F(Globe10ToolTest, OceanSquaresAreLeftOutAndCountedUnlessKept) {
  // Only E001N30 holds land; the squares beside it are ocean and missing
  // values.
  const fs::path file = Globe10File("g10g", {30}, [](int row, int column) -> std::int16_t {
    // Columns 120 to 239 are the second degree of longitude in g10g, which makes E001N30 land at a
    // constant height of 12.
    if (column >= 120 && column < 240) return 12;
    return (row + column) % 2 == 0 ? kOcean : kMissingValue;
  });
  struct Case {
    const char* squares;
    const char* kinds;
    // A job is one square in one kind. In the second case two squares in three kinds make 6 jobs
    // when empty ones are kept, and 3 when the ocean square is left out, while the message still
    // speaks of 1 square.
    std::size_t landJobs;
    std::size_t keptJobs;
    const char* leftOutText;  // squares are counted, not their kinds
  };
  const Case cases[] = {
      {"E000N30:E002N30", "avg", 1, 3,
       ": 2 squares held no data (open ocean) and were not written; --keep-empty writes them\n"},
      {"E000N30:E001N30", "avg,min,max", 3, 6,
       ": 1 square held no data (open ocean) and was not written; --keep-empty writes it\n"},
  };
  for (const Case& c : cases) {
    for (const char* tool : {kConvertTool, kCutTool}) {
      SCOPED_TRACE(std::string(tool) + " --kind " + c.kinds);
      const fs::path left = Output("left");
      const fs::path kept = Output("kept");
      const ProgramRun leftOut = Run(tool, {"-q", "--kind", c.kinds, "--squares", c.squares, "-o",
                                            left.string(), file.string()});
      EXPECT_EQ(leftOut.exitStatus, 0);
      EXPECT_EQ(Lines(leftOut.standardOutput).size(), c.landJobs) << leftOut.standardOutput;
      // Compared whole, so any further message would fail the test. The text begins with the
      // tool's own name, without its folder.
      EXPECT_EQ(leftOut.standardError, fs::path(tool).filename().string() + c.leftOutText);
      // The comparison is of pointers, which works because the loop copies kCutTool itself. The
      // cut tool writes one tile per job, the convert tool a pair.
      const std::size_t filesPerJob = tool == kCutTool ? 1 : 2;
      EXPECT_EQ(FileNamesIn(left).size(), filesPerJob * c.landJobs);
      for (const std::string& name : FileNamesIn(left)) {
        EXPECT_TRUE(name.starts_with("E001N30")) << name;
      }

      const ProgramRun keptRun = Run(tool, {"-q", "--keep-empty", "--kind", c.kinds, "--squares",
                                            c.squares, "-o", kept.string(), file.string()});
      EXPECT_EQ(keptRun.exitStatus, 0);
      EXPECT_EQ(Lines(keptRun.standardOutput).size(), c.keptJobs);
      EXPECT_EQ(keptRun.standardError, "");
      EXPECT_EQ(FileNamesIn(kept).size(), filesPerJob * c.keptJobs);
      // Both folders are created again under the same names for the next tool, and the counts
      // there assume that they start empty.
      fs::remove_all(left);
      fs::remove_all(kept);
    }
  }
}

// Many file systems ignore case (vfat, exFAT, SMB, macOS): outputs whose
// names differ only in case would be one file written twice at once.
TEST_F(Globe10ToolTest, SecondInputWhoseOutputsDifferOnlyInCaseIsSkipped) {
  const fs::path globe10 = Globe10File("g10g", {49});
  // Each tile gets a folder of its own, because the two names would be a single file in one folder
  // on a file system that ignores case.
  const auto tileIn = [&](const std::string& folder, const std::string& name) {
    fs::create_directories(source_.Path() / folder);
    return WriteGeneratedTile(source_.Path() / folder, name,
                              [](int, int) -> std::int16_t { return 3; })
        .string();
  };
  const std::string upper = tileIn("a", "E001N49.AVG");
  const std::string lower = tileIn("b", "e001n49.avg");
  const std::string square = globe10.string() + " E001N49.AVG";
  struct Case {
    std::vector<std::string> inputs;
    std::string converted;
    std::string skipped;
    std::vector<std::string> written;
  };
  // The first input wins, whichever spelling it has. The third case shows that a square taken from
  // a GLOBE 1.0 file clashes with a tile in the same way.
  const Case cases[] = {
      {{upper, lower}, upper, lower, {"E001N49a.mid", "E001N49a.mif"}},
      {{lower, upper}, lower, upper, {"e001n49a.mid", "e001n49a.mif"}},
      {{"--squares", "E001N49", globe10.string(), lower},
       square,
       lower,
       {"E001N49a.mid", "E001N49a.mif"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.inputs));
    const fs::path folder = Output("out");
    std::vector<std::string> arguments{"-q", "-o", folder.string()};
    arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
    const ProgramRun run = Run(kConvertTool, arguments);
    // A skipped input fails the run even though the other one was converted.
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = Lines(run.standardOutput);
    ASSERT_EQ(lines.size(), 1u) << run.standardOutput;
    EXPECT_TRUE(lines[0].starts_with(c.converted + ": Processing completed.")) << lines[0];
    // The message names the .mif first, whereas the list is sorted with .mid before .mif, hence
    // index 1 before index 0.
    EXPECT_EQ(run.standardError,
              c.skipped + ": Skipped: " + (folder / c.written[1]).string() + " and " +
                  (folder / c.written[0]).string() + " are written for " + c.converted +
                  " (names that differ only in case are one file where the file system "
                  "ignores case)\n");
    EXPECT_EQ(FileNamesIn(folder), c.written);
    fs::remove_all(folder);
  }
}

TEST_F(Globe10ToolTest, FolderArgumentTakesItsGlobe10FilesWithItsTiles) {
  Globe10File("g10g", {});
  Globe10File("k10b", {});
  const fs::path folder = Output("out");
  // E000N00 lies in g10g and E000S01 in k10b, so each file found in the folder supplies one
  // square. A box that lies in one of the files is enough; it need not lie in both.
  const ProgramRun run = Run(kConvertTool, {"-q", "--squares", "E000N00", "--squares", "E000S01",
                                            "-o", folder.string(), source_.Text()});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(FileNamesIn(folder), (std::vector<std::string>{"E000N00a.mid", "E000N00a.mif",
                                                           "E000S01a.mid", "E000S01a.mif"}));
}

TEST_F(Globe10ToolTest, FileOfTheWrongSizeIsRefusedBeforeAnythingIsWritten) {
  const fs::path file = Globe10File("g10g", {});
  // One byte short of 10800 x 6000 x 2 = 129600000. The file is shortened before it is compressed,
  // so both inputs carry the wrong size.
  fs::resize_file(file, KnownGlobe10Name("g10g").ByteSize() - 1);
  const fs::path gzipped = Gzipped(file);
  const fs::path folder = Output("out");
  for (const fs::path& input : {file, gzipped}) {
    SCOPED_TRACE(input.string());
    // No squares are chosen, so an accepted file would fill the folder; the empty listing at the
    // end therefore means something.
    const ProgramRun run = Run(kConvertTool, {"-q", "-o", folder.string(), input.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_NE(run.standardError.find("129600000"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("129599999"), std::string::npos) << run.standardError;
    // Both sizes, expected and found, must appear in a single line of error text.
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
  }
  EXPECT_TRUE(FileNamesIn(folder).empty());
}

// As `cat north.gz south.gz` and a tape's zero padding make it: read as one
// stream.
TEST_F(Globe10ToolTest, GzipFileOfSeveralMembersConvertsAsOne) {
  const fs::path file = Globe10File("g10g", {25, 24});
  // Half the file is 3000 rows or 25 degrees, so the members meet at latitude 25 north. The
  // squares N25 end just before the join and the squares N24 start right after it.
  const std::uint64_t half = KnownGlobe10Name("g10g").ByteSize() / 2;
  const fs::path members = gzipFolder_.Path() / "g10g.gz";
  WriteBytes(members, DeflateMember(file, 0, half).Whole() +
                          DeflateMember(file, half, half).Whole() + std::string(1024, '\0'));
  std::vector<std::map<std::string, std::string>> contents;
  for (const fs::path& input : {file, members}) {
    // The folder is named after the input, "g10g" or "g10g.gz", so the two results do not mix.
    const fs::path folder = Output(input.filename().string());
    const ProgramRun run = Run(kConvertTool, {"-q", "--squares", "E000N24:E001N25", "-o",
                                              folder.string(), input.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    contents.push_back(FolderContents(folder));
  }
  // Four squares in the default kind, two files each. Checking the count keeps two empty results
  // from passing as equal.
  EXPECT_EQ(contents[0].size(), 8u);
  EXPECT_EQ(contents[1], contents[0]);
}

// Damage in the middle of a gzip stream: the squares north of it are written
// whole, every other one is reported as not written, and no file is left
// half written.
struct Damage {
  // Also the suffix of the test name, so it must be unique and alphanumeric.
  const char* name;
  // Changes the compressed bytes in place, before the test writes them back over the sound file.
  std::function<void(std::string& compressed)> apply;
};

class DamagedGzip : public Globe10ToolTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedGzip, KeepsTheFinishedSquaresAndReportsEveryOther) {
  // Filled bands in the north, the middle and the south put varied data along the whole stream
  // instead of long runs of one value.
  const fs::path gzipped = Gzipped(Globe10File("g10g", {45, 30, 10}));
  std::string compressed = FileBytes(gzipped);
  GetParam().apply(compressed);
  WriteBytes(gzipped, compressed);
  const fs::path folder = Output("out");
  // Both tools write into the same folder. Their files cannot clash, since one writes .mif and
  // .mid and the other .AVG.
  for (const char* tool : {kConvertTool, kCutTool}) {
    SCOPED_TRACE(tool);
    const ProgramRun run =
        Run(tool, {"-q", "--squares", "E000N00:E001N49", "-o", folder.string(), gzipped.string()});
    EXPECT_EQ(run.exitStatus, 1);
    const std::size_t written = Lines(run.standardOutput).size();
    const std::size_t notWritten = LinesContaining(run.standardError, ": Not written: ");
    EXPECT_GT(written, 0u) << "squares north of the damage are written";
    EXPECT_GT(notWritten, 0u);
    // The box has 2 x 50 squares in one kind. Each must be accounted for once, either as written
    // on standard output or as not written on standard error.
    EXPECT_EQ(written + notWritten, 100u) << run.standardError;
    EXPECT_NE(run.standardError.find(gzipped.string()), std::string::npos);
  }
  // Looks at what both tools left behind. A file with any other ending would be a partly written
  // one that was not cleaned up.
  for (const std::string& name : FileNamesIn(folder)) {
    EXPECT_TRUE(name.ends_with(".mif") || name.ends_with(".mid") || name.ends_with(".AVG"))
        << name << " is left over";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedGzip,
    ::testing::Values(
        // The trailer still records the right size, so the stream is read
        // until it runs out.
        Damage{"EndsEarly",
               [](std::string& compressed) {
                 // The last 8 bytes of a gzip member are its CRC-32 and its uncompressed size.
                 // They must be copied before the resize, which cuts them off.
                 const std::string trailer = compressed.substr(compressed.size() - 8);
                 compressed.resize(compressed.size() / 2);
                 compressed += trailer;
               }},
        Damage{"Corrupt",
               [](std::string& compressed) {
                 // Overwrites 64 bytes without changing the length, so the trailer stays where it
                 // was.
                 compressed.replace(compressed.size() / 2, 64, 64, '\xFF');
               }},
        // Both show only after the whole grid was read.
        Damage{"TwoGrids", [](std::string& compressed) { compressed += compressed; }},
        Damage{"TrailingGarbage",
               [](std::string& compressed) {
                 // The last four bytes of a gzip file hold the uncompressed size. Repeating them
                 // after the junk means a check of the size at the end of the file still finds the
                 // right number.
                 compressed += "junk" + compressed.substr(compressed.size() - 4);
               }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Damage that decompresses shows only in the checksum at the end of the
// stream, after the squares asked for were written.
TEST_F(Globe10ToolTest, DamageFoundPastTheSquaresAskedForFailsTheRun) {
  const fs::path gzipped = Gzipped(Globe10File("g10g", {49}));
  std::string compressed = FileBytes(gzipped);
  // Flips one bit in the first byte of the stored CRC-32. The compressed data and the stored size
  // stay intact, so the squares come out right and only the comparison at the end fails.
  compressed[compressed.size() - 8] = static_cast<char>(compressed[compressed.size() - 8] ^ 1);
  WriteBytes(gzipped, compressed);
  const fs::path folder = Output("out");
  const ProgramRun run = Run(
      kCutTool, {"-q", "--squares", "E000N49:E001N49", "-o", folder.string(), gzipped.string()});
  EXPECT_EQ(run.exitStatus, 1);
  // Both squares are reported as written, because the tool learns of the mismatch after reading on
  // to the end of the stream.
  EXPECT_EQ(Lines(run.standardOutput).size(), 2u);
  EXPECT_EQ(run.standardError, gzipped.string() + ": Cannot read " + gzipped.string() +
                                   ": the gzip stream is corrupt (incorrect data check); the 2 "
                                   "tiles written from it before the damage showed could not be "
                                   "checked and may hold wrong values\n");
}

// A .gz whose data still inflates shows its damage only in the checksum at
// its end, after squares from it replaced earlier files: those come back
// byte for byte, each named, a pair without the picture that did not stand
// beside it; where none stood, the new file stays. A sound file's squares
// replace them for good.
TEST_F(Globe10ToolTest, EarlierFilesReplacedFromAFileThatFailsItsChecksumComeBack) {
  const fs::path sound = Gzipped(Globe10File("g10g", {49}));
  std::string compressed = FileBytes(sound);
  compressed[compressed.size() - 8] = static_cast<char>(compressed[compressed.size() - 8] ^ 1);
  // The damaged copy needs the name g10g.gz as well, since the name tells the tool which part of
  // the globe it holds. A subfolder keeps it apart from the sound one.
  const fs::path damaged = gzipFolder_.Path() / "damaged" / "g10g.gz";
  fs::create_directory(damaged.parent_path());
  WriteBytes(damaged, compressed);
  struct ToolCase {
    const char* tool;
    std::vector<std::string> options;
    std::vector<std::string> earlierFiles;  // of square E000N49
    std::vector<std::string> newFiles;      // of square E001N49
    std::vector<std::string> newBeside;     // of square E000N49, once the file is sound
    // The word the messages use for one result: a "pair" of .mif and .mid from the convert tool, a
    // "tile" from the cut tool.
    const char* kind;
  };
  const ToolCase cases[] = {
      {kConvertTool,
       {},
       {"E000N49a.mif", "E000N49a.mid"},
       {"E001N49a.mid", "E001N49a.mif"},
       {},
       "pair"},
      {kConvertTool,
       {"--preview"},
       {"E000N49a.mif", "E000N49a.mid"},
       {"E001N49a.mid", "E001N49a.mif", "E001N49a.pgw", "E001N49a.png", "E001N49a.png.aux.xml"},
       {"E000N49a.pgw", "E000N49a.png", "E000N49a.png.aux.xml"},
       "pair"},
      {kCutTool, {}, {"E000N49.AVG"}, {"E001N49.AVG"}, {}, "tile"}};
  int trial = 0;
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.tool + ::testing::PrintToString(c.options));
    // A number for each case gives it a new folder. Both runs of a case share that folder, and the
    // second one depends on what the first left there.
    const fs::path folder = Output(std::to_string(++trial));
    // The text holds the file's own name, so a file put back under the wrong name would be
    // noticed. E001N49 gets no earlier files, which makes it the square whose new files stay.
    for (const std::string& name : c.earlierFiles) WriteBytes(folder / name, "earlier " + name);
    std::vector<std::string> arguments{"-q", "--squares", "E000N49:E001N49", "-o", folder.string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // Copied before the input is added, so the two runs differ in nothing but the file they read.
    std::vector<std::string> soundArguments = arguments;
    arguments.push_back(damaged.string());
    soundArguments.push_back(sound.string());
    const ProgramRun run = Run(c.tool, arguments);
    EXPECT_EQ(run.exitStatus, 1);
    for (const std::string& name : c.earlierFiles) {
      EXPECT_EQ(FileBytes(folder / name), "earlier " + name);
    }
    // The earlier files plus the new ones of E001N49, sorted to match the listing. With --preview
    // the picture files of E000N49 are missing here on purpose: they did not stand beside the
    // earlier pair.
    std::vector<std::string> names = c.earlierFiles;
    names.insert(names.end(), c.newFiles.begin(), c.newFiles.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FileNamesIn(folder), names) << "a temporary file or a new file is left";
    const std::string kind = c.kind;
    EXPECT_EQ(run.standardError,
              damaged.string() + " E000N49.AVG: the earlier " + kind +
                  " is back in place of the one written from the damaged file\n" +
                  damaged.string() + ": Cannot read " + damaged.string() +
                  ": the gzip stream is corrupt (incorrect data check); the 2 " + kind +
                  "s written from it before the damage showed could not be checked; 1 of them "
                  "replaced an earlier one, which is back, the other may hold wrong values\n");

    // The same squares from the sound file, into the same folder. This time the earlier files must
    // be gone for good, and the files in newBeside join the listing.
    const ProgramRun soundRun = Run(c.tool, soundArguments);
    EXPECT_EQ(soundRun.exitStatus, 0) << soundRun.standardError;
    names.insert(names.end(), c.newBeside.begin(), c.newBeside.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FileNamesIn(folder), names);
    for (const std::string& name : c.earlierFiles) {
      EXPECT_NE(FileBytes(folder / name), "earlier " + name);
    }
  }
}

// A square named as a tile inside its file, as File selection names it, is
// that square of that file in that kind alone, whatever --kind says.
TEST_F(Globe10ToolTest, SquareNamedInsideItsFileIsThatSquareAlone) {
  const fs::path file = Globe10File("g10g", {20});
  const fs::path gzipped = Gzipped(file);
  // Runs the tool with --kind avg,min in front of the given inputs and returns the files together
  // with standard output. Removing the folder lets each call start empty.
  const auto contents = [&](const char* tool, const std::vector<std::string>& inputs) {
    const fs::path folder = Output("out");
    std::vector<std::string> arguments{"-q", "--kind", "avg,min", "-o", folder.string()};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const ProgramRun run = Run(tool, arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    const auto held = FolderContents(folder);
    fs::remove_all(folder);
    return std::make_pair(held, run.standardOutput);
  };
  for (const char* tool : {kConvertTool, kCutTool}) {
    SCOPED_TRACE(tool);
    // This passes --kind a second time, and the later value is expected to replace avg,min: the
    // cut tool must write one file, not two or three.
    const auto chosen = contents(tool, {"--kind", "max", "--squares", "E011N20", file.string()});
    ASSERT_EQ(chosen.first.size(), tool == kCutTool ? 1u : 2u);
    // These paths lead through a regular file, so nothing exists under them on disk; the tool has
    // to split them into file and square itself. The second is in lower case but must be reported
    // in upper case.
    for (const fs::path& path : {file / "E011N20.MAX", gzipped / "e011n20.max"}) {
      SCOPED_TRACE(path.string());
      const auto named = contents(tool, {path.string()});
      EXPECT_EQ(named.first, chosen.first);
      EXPECT_TRUE(named.second.starts_with(path.parent_path().string() + " E011N20.MAX: "))
          << named.second;
    }
  }

  const fs::path folder = Output("refused");
  // g10g covers the longitudes E000 to E089, so E120N20 is a proper square name that lies outside
  // it.
  const ProgramRun outside =
      Run(kConvertTool, {"-q", "-o", folder.string(), (file / "E120N20.AVG").string()});
  EXPECT_EQ(outside.exitStatus, 1);
  EXPECT_EQ(outside.standardError, (file / "E120N20.AVG").string() + ": Cannot use " +
                                       file.string() + ": the square E120N20 does not lie in it\n");
  EXPECT_TRUE(FileNamesIn(folder).empty());
}

// A folder that only looks like a GLOBE 1.0 file holds tiles as any folder.
TEST_F(Globe10ToolTest, FolderNamedLikeAGlobe10FileHoldsTiles) {
  const fs::path tiles = source_.Path() / "g10g.gz";
  fs::create_directory(tiles);
  WriteGeneratedTile(tiles, "E006N45.AVG", [](int, int) -> std::int16_t { return 7; });
  const fs::path folder = Output("out");
  const ProgramRun run =
      Run(kConvertTool, {"-q", "-o", folder.string(), (tiles / "E006N45.AVG").string()});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  // rfind with position 0 tests whether the text starts this way. The full path of the tile shows
  // that it was read as a file in a folder, not as a square inside g10g.gz.
  EXPECT_EQ(run.standardOutput.rfind((tiles / "E006N45.AVG").string() + ": Processing", 0), 0u)
      << run.standardOutput;
}

TEST_F(Globe10ToolTest, UnknownLetterIsReportedAndTheOtherInputsGoOn) {
  const fs::path good = Globe10File("g10g", {});
  // The content is not gzip data at all. The expected message speaks of the letter alone, so the
  // name must be judged before the file is read.
  WriteBytes(source_.Path() / "q10g.gz", "not looked at");
  const fs::path folder = Output("out");
  const ProgramRun run = Run(kConvertTool, {"-q", "--squares", "E000N00", "-o", folder.string(),
                                            "q10g.gz", good.string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError,
            "q10g.gz: Not a GLOBE 1.0 file: no tile has the letter q (the tiles are A to P)\n");
  // The one square of the good input, as a pair, in spite of the failure before it.
  EXPECT_EQ(FileNamesIn(folder).size(), 2u);
}

TEST_F(Globe10ToolTest, CutTakesOnlyGlobe10Files) {
  // Exactly the size of a proper tile, so the refusal must come from the name and not from the
  // length.
  WriteBytes(source_.Path() / "E006N45.AVG", std::string(28800, '\0'));
  const ProgramRun run = Run(kCutTool, {"-q", "E006N45.AVG"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(run.standardError.starts_with("E006N45.AVG: Not a GLOBE 1.0 file name"))
      << run.standardError;
}

TEST_F(Globe10ToolTest, UnusableChoicesAreUsageErrors) {
  const fs::path file = Globe10File("g10g", {});
  struct Case {
    std::vector<std::string> arguments;
    const char* explanation;
  };
  // The cases cover a malformed square, a box with too many parts, swapped corners, a longitude
  // past E179, a well-formed box outside g10g, and kinds that cannot be used. They run without -o,
  // which is why the input folder is listed at the end.
  const Case cases[] = {
      {{"--squares", "E06N45"}, "E06N45 is not a square name"},
      {{"--squares", "E006N45:E010N50:E011N51"}, "SW or SW:NE"},
      {{"--squares", "E010N45:E006N40"}, "south-west corner"},
      {{"--squares", "E180N10"}, "is not a square name"},
      {{"--squares", "W100N10:W095N20"}, "W100N10:W095N20 lies in none of the GLOBE 1.0 files"},
      {{"--kind", "sw"}, "cannot be derived"},
      {{"--kind", "avg,mean"}, "not mean"},
      {{"--kind"}, "--kind needs a value"},
  };
  for (const char* tool : {kConvertTool, kCutTool}) {
    for (const Case& c : cases) {
      std::vector<std::string> arguments = c.arguments;
      // A lone --kind gets no file after it, since the path would then be taken as its value and
      // the error under test would not occur.
      if (c.arguments.size() > 1) arguments.push_back(file.string());
      SCOPED_TRACE(::testing::PrintToString(arguments));
      const ProgramRun run = Run(tool, arguments);
      EXPECT_EQ(run.exitStatus, 2);
      EXPECT_NE(run.standardError.find(c.explanation), std::string::npos) << run.standardError;
    }
  }
  EXPECT_EQ(FileNamesIn(source_.Path()), std::vector<std::string>{"g10g"});
}

// A GLOBE 1.0 file that is not there is reported as missing, as a tile is;
// a box is refused only when it lies in none of the files that are.
TEST_F(Globe10ToolTest, MissingGlobe10FileIsReportedBeforeTheBoxesItLeavesUnreached) {
  const std::string present = Globe10File("g10g", {}).string();
  const std::string missing = (source_.Path() / "missing" / "g10g.gz").string();
  const std::string missingElsewhere = (source_.Path() / "a10g.gz").string();
  struct Case {
    std::vector<std::string> inputs;
    std::string notFound;
    bool boxRefused;  // E000N00 lies in none of the files there
  };
  // The box is refused when no given file exists. In the second case g10g is there and holds
  // E000N00, and in the third the missing a10g does not matter for the square, so in both the run
  // goes on and fails with status 1.
  const Case cases[] = {
      {{missing}, missing, true},
      {{missing, present}, missing, false},
      {{present, missingElsewhere}, missingElsewhere, false},
  };
  for (const char* tool : {kConvertTool, kCutTool}) {
    const std::string name = fs::path(tool).filename().string();
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + ::testing::PrintToString(c.inputs));
      const fs::path folder = Output("out");
      std::vector<std::string> arguments{"-q", "--squares", "E000N00", "-o", folder.string()};
      arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
      const ProgramRun run = Run(tool, arguments);
      // The missing file must be named first and the refusal of the box after it, since the whole
      // text is compared in this order.
      std::string expected = c.notFound + ": No such file or directory\n";
      if (c.boxRefused) {
        expected += name + ": --squares E000N00 lies in none of the GLOBE 1.0 files found\nTry '" +
                    name + " --help' for more information.\n";
      }
      EXPECT_EQ(run.standardError, expected);
      EXPECT_EQ(run.exitStatus, c.boxRefused ? 2 : 1);
      EXPECT_EQ(Lines(run.standardOutput).size(), c.boxRefused ? 0u : 1u) << run.standardOutput;
      fs::remove_all(folder);
    }
  }
}

// A box only partly inside the files given: the squares it asked for that no
// file holds are named with the file that would hold them, the others are
// written, and the run fails, since it did not do all it was asked.
TEST_F(Globe10ToolTest, SquaresOfABoxThatNoFileGivenHoldsAreNamedAndFailTheRun) {
  const std::string given = Globe10File("g10g", {49}).string();
  const std::string missing = (source_.Path() / "c10g.gz").string();
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> named;  // after the tool's name
    std::size_t written;             // squares reported
  };
  // In the first case the box has 3 x 2 squares: the three at N49 lie in g10g and are written, the
  // three at N50 belong to c10g. The third case has a box across four files, so three lines name
  // the absent ones, and the second box adds one written square. The last gives c10g as a path
  // that does not exist, which changes the wording from "not given" to "not found".
  const Case cases[] = {
      {{"--squares", "E004N49:E006N50", given},
       {"--squares E004N49:E006N50: E004N50 to E006N50 lie in c10g, which was not given"},
       3},
      {{"--squares", "W001N48:E000N49", given},
       {"--squares W001N48:E000N49: W001N48 to W001N49 lie in f10g, which was not given"},
       2},
      {{"--squares", "W001N49:E000N50", "--squares", "E001N49", given},
       {"--squares W001N49:E000N50: W001N50 lies in b10g, which was not given",
        "--squares W001N49:E000N50: E000N50 lies in c10g, which was not given",
        "--squares W001N49:E000N50: W001N49 lies in f10g, which was not given"},
       2},
      {{"--squares", "E000N49:E000N50", given, missing},
       {"--squares E000N49:E000N50: E000N50 lies in c10g, which was not found"},
       1},
  };
  for (const char* tool : {kConvertTool, kCutTool}) {
    const std::string name = fs::path(tool).filename().string();
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + ::testing::PrintToString(c.arguments));
      const fs::path folder = Output("out");
      // With --keep-empty each square the file holds is reported whatever its cells contain, so
      // the count of written squares depends on the boxes alone.
      std::vector<std::string> arguments{"-q", "--keep-empty", "-o", folder.string()};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const ProgramRun run = Run(tool, arguments);
      for (const std::string& text : c.named) {
        // Exactly once: a message that is missing fails the test, and so does one that is
        // repeated.
        EXPECT_EQ(LinesContaining(run.standardError, name + ": " + text), 1u) << run.standardError;
      }
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(LinesContaining(run.standardOutput, given), c.written) << run.standardOutput;
      fs::remove_all(folder);
    }
  }
}

// --sync changes when the lines go out, never what is written or said.
TEST_F(Globe10ToolTest, SyncedRunWritesAndReportsWhatAnUnsyncedOneDoes) {
  const fs::path file = Globe10File("g10g", {49});
  const fs::path tile =
      WriteGeneratedTile(source_.Path(), "w075s15.sw", [](int, int) { return std::int16_t{4}; });
  const fs::path folder = Output("out");
  struct Case {
    const char* tool;
    std::vector<std::string> inputs;
  };
  const Case cases[] = {
      {kConvertTool, {tile.string(), file.string()}},
      {kCutTool, {file.string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    // Empties the shared folder before each run. Both runs must write to the same path, because
    // the path may appear in the output that is compared below.
    const auto run = [&](const std::vector<std::string>& options) {
      fs::remove_all(folder);
      fs::create_directory(folder);
      std::vector<std::string> arguments{
          "-q", "-j",           "3", "--kind", "avg,max", "--squares", "E000N49:E004N49",
          "-o", folder.string()};
      arguments.insert(arguments.end(), options.begin(), options.end());
      arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
      const ProgramRun finished = Run(c.tool, arguments);
      return std::pair{finished, FolderContents(folder)};
    };
    const auto [unsynced, unsyncedFiles] = run({});
    const auto [synced, syncedFiles] = run({"--sync"});
    EXPECT_EQ(synced.exitStatus, 0) << synced.standardError;
    EXPECT_EQ(synced.standardOutput, unsynced.standardOutput);
    EXPECT_EQ(synced.standardError, "");
    // Five squares in two kinds make 10 lines. The convert case, recognised by its two inputs, has
    // one more for the separate tile.
    EXPECT_EQ(Lines(synced.standardOutput).size(), c.inputs.size() == 2 ? 11u : 10u);
    EXPECT_EQ(syncedFiles, unsyncedFiles);
  }
}

TEST_F(Globe10ToolTest, InterruptionLeavesOnlyWholeFiles) {
  const fs::path gzipped = Gzipped(Globe10File("g10g", {}));
  const fs::path folder = Output("out");
  const ProgramRun run = ConvertInterrupted(gzipped, folder);
  EXPECT_NE(run.standardError.find("interrupted"), std::string::npos);
  const std::vector<std::string> written = FileNamesIn(folder);
  // 90 x 50 squares in three kinds are 13500 pairs, so a complete run would leave 27000 files.
  EXPECT_LT(written.size(), 2u * 13500) << "the run stopped early";
  // Each reported square must have both of its files, and no file may be there without its report.
  EXPECT_EQ(written.size(), 2 * Lines(run.standardOutput).size());
  for (const std::string& name : written) {
    EXPECT_TRUE(name.ends_with(".mif") || name.ends_with(".mid")) << name;
  }
}

// A stop before a .gz's checksum is reached leaves its squares unvouched
// for, as a kill would: the earlier pairs they replaced come back.
TEST_F(Globe10ToolTest, InterruptionPutsBackTheEarlierPairsOfAnUncheckedFile) {
  const fs::path gzipped = Gzipped(Globe10File("g10g", {}));
  const fs::path folder = Output("out");
  std::vector<std::string> earlier;
  // Earlier pairs for the whole northernmost row, three per square to go with the three kinds: 90
  // x 3 x 2 = 540 files. How far the run gets before the signal varies, so the row is covered in
  // full.
  for (int longitude = 0; longitude < 90; ++longitude) {
    for (const char* kind : {"a", "l", "h"}) {
      std::string stem = "E0";
      // Pads the longitude to three digits together with the 0 already in the stem: 7 gives
      // E007N49 and 42 gives E042N49.
      stem += longitude < 10 ? "0" : "";
      stem += std::to_string(longitude);
      stem += "N49";
      stem += kind;
      for (const char* extension : {".mif", ".mid"}) {
        earlier.push_back(stem + extension);
        WriteBytes(folder / earlier.back(), "earlier");
      }
    }
  }
  const ProgramRun run = ConvertInterrupted(gzipped, folder);
  for (const std::string& name : earlier) EXPECT_EQ(FileBytes(folder / name), "earlier") << name;
  // Compared only up to the point where the text goes on to what was written, which depends on
  // when the signal arrived.
  EXPECT_NE(run.standardError.find("stopped before the checksums of the GLOBE 1.0 files were "
                                   "reached; the "),
            std::string::npos)
      << run.standardError;
  // New pairs may remain where no earlier ones stood, so the listing is checked by file ending and
  // not against a fixed set of names.
  for (const std::string& name : FileNamesIn(folder)) {
    EXPECT_TRUE(name.ends_with(".mif") || name.ends_with(".mid")) << name;
  }
}

}  // namespace
}  // namespace globetile::testing
